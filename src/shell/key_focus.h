// Keys that move and use a focus mark: read once a frame, the mark shown from the first focus key, hidden by the mouse.
#pragma once

// Virtual keys of key play beside the arrows and Enter (input.h): Backspace, Space, '+' and '-'
// (main keys and keypad), and the letters D (DEAL), H (home), R (say again) and S (say the table).
enum : int {
  VK_BACKSPACE = 8, VK_SPACE = 32, VK_ADD = 107, VK_SUBTRACT = 109, VK_PLUS = 187, VK_MINUS = 189,
  VK_D = 'D', VK_H = 'H', VK_R = 'R', VK_S = 'S'
};

// 1 while the focus mark shows: from the first focus key until the mouse moves or clicks.
extern int FocusMarkShown;

// What this frame's keys ask of a screen with a focus. While the mark was hidden, a focus key
// (an arrow, Enter, Space, Backspace, '+', '-' or H) only shows it: `reveal` is set and nothing
// moves or acts. `deal`, `repeat` and `state` come whether the mark shows or not.
struct FocusKeys {
  int dx = 0, dy = 0;   // an arrow: -1 or +1 across (Left, Right) or down the screen (Up, Down)
  bool act = false;     // Enter or Space
  bool back = false;    // Backspace
  bool more = false;    // '+'
  bool fewer = false;   // '-'
  bool home = false;    // H
  bool deal = false;    // D
  bool state = false;   // S: the screen says its whole state
  bool reveal = false;  // the mark was just shown
};

// Reads the keys once for this frame (WasKeyPressed; an arrow held for 400 ms repeats every
// 120 ms) and the mouse: a move of the pointer or a button going down hides the mark first.
// R says the last utterance again (SayAgain) here. Call once per frame of a screen, after its pump.
FocusKeys ReadFocusKeys();
// Hides the mark and forgets held arrows (a new run, tests).
void ResetFocusKeys();
// Follows the options panel over a table: sets `*covered` while it is open; true (once, clearing
// `*covered`) on the first frame after it closed, when the table says where the game stands.
bool PanelJustClosed(int* covered);
