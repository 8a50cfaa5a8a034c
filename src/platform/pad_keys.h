// Game controllers as keys: which virtual key a controller's button or left stick stands for.
#pragma once

// The controller's controls the game reads, by their place on a standard pad (the browser's
// Gamepad API and SDL's GameController API name the same places).
enum class PadControl { Up, Down, Left, Right, A, B, Start, Other };

// The virtual key a control presses: the D-pad the arrows (38, 40, 37, 39), A Enter (13), B
// Backspace (8), Start Escape (27); 0 for any other control.
constexpr int PadKey(PadControl c) {
  switch (c) {
    case PadControl::Up: return 38;
    case PadControl::Down: return 40;
    case PadControl::Left: return 37;
    case PadControl::Right: return 39;
    case PadControl::A: return 13;
    case PadControl::B: return 8;
    case PadControl::Start: return 27;
    default: return 0;
  }
}

// One axis of the left stick as a direction: -1 (left or up), 0 or +1, given the direction it
// had and its position `value` (-32768..32767). A direction is taken past half way and let go
// only inside a quarter, so a stick held near the threshold does not flutter.
constexpr int kStickPress = 16384, kStickRelease = 8192;
constexpr int StickDirection(int previous, int value) {
  if (value <= -kStickPress) return -1;
  if (value >= kStickPress) return 1;
  if (previous < 0 && value <= -kStickRelease) return -1;
  if (previous > 0 && value >= kStickRelease) return 1;
  return 0;
}
