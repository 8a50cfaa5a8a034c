// Input state: the five-entry mouse ring, per-frame position and buttons, polled keys, hit tests.
#include "shell/input.h"

#include "platform/platform.h"
#include "shell/app.h"

// Turns window events and polled keys into input that stays the same for a whole frame. The mouse
// handlers update the latest state and queue an entry when the buttons change; RefreshMouse then
// takes one entry per frame, and the hit tests look only at that frame's values. RefreshKeys
// compares each key with its state at the previous refresh to find new presses.
MouseStateRecord MouseState;
KeyStateRecord KeyState;

namespace {
void QueueButtons() {
  MouseStateRecord& m = MouseState;
  int prev = m.writePos == 0 ? 4 : m.writePos - 1;
  // Moves with unchanged buttons add no entry; they only update the latest position.
  if (m.ring[prev].buttons == m.latestButtons) return;
  m.ring[m.writePos] = MouseEvent{m.latestButtons, m.latestX, m.latestY};
  m.writePos = (m.writePos + 1) % 5;
}

bool Inside(int left, int top, int right, int bottom) {
  // Both edges are included: left 10 and right 19 cover 10 pixels.
  return left <= MouseState.frameX && MouseState.frameX <= right && top <= MouseState.frameY &&
         MouseState.frameY <= bottom;
}
}  // namespace

void OnMouseMove(int x, int y, int keyFlags) {
  if (!IsWindowActive()) return;
  MouseState.latestX = x;
  MouseState.latestY = y;
  MouseState.latestButtons = keyFlags & 3;
  QueueButtons();
}

void OnMouseButton(int buttonBit, bool down) {
  if (!IsWindowActive()) return;
  if (down) MouseState.latestButtons |= buttonBit;
  else MouseState.latestButtons &= ~buttonBit;
  QueueButtons();
}

void OnMouseWheel(int notches) {
  if (!IsWindowActive()) return;
  MouseState.wheelPending += notches;
}

void RefreshMouse() {
  MouseStateRecord& m = MouseState;
  m.frameWheel = m.wheelPending;
  m.wheelPending = 0;
  m.previousButtons = m.frameButtons;
  // One entry per frame, so a press and release that arrive between two refreshes still show as a
  // press in one frame and a release in the next.
  if (m.readPos != m.writePos) {
    const MouseEvent& e = m.ring[m.readPos];
    m.frameButtons = e.buttons;
    m.frameX = e.x;
    m.frameY = e.y;
    m.readPos = (m.readPos + 1) % 5;
  } else {
    m.frameX = m.latestX;
    m.frameY = m.latestY;
    m.frameButtons = m.latestButtons;
  }
  // Keeps only buttons that went down: from 1 to 3 gives (3 ^ 1) & 3 = 2.
  m.pressedBits = (m.frameButtons ^ m.previousButtons) & m.frameButtons;
}

void RefreshKeys() {
  for (int code = 1; code <= 254; ++code) {
    bool down = IsKeyDown(code) != 0;
    // Must come before `held` is overwritten, as it needs the previous state.
    KeyState.pressed[code] = down && !KeyState.held[code];
    KeyState.held[code] = down;
  }
}

void ResetInput() {
  if (Hooks.selectCursorZero) Hooks.selectCursorZero();
  else DispatchWaitingMessages();
  // Drained before the clearing below, so that clicks already waiting do not land in the emptied
  // ring.
  DispatchWaitingMessages();
  MouseStateRecord& m = MouseState;
  m.writePos = 0;
  m.readPos = 0;
  for (MouseEvent& e : m.ring) e = MouseEvent{0, 0, 0};
  m.latestButtons = 0;
  m.previousButtons = 0;
  m.pressedBits = 0;
  m.wheelPending = 0;
  m.frameWheel = 0;
  m.frameX = 320;
  m.frameY = 240;
}

int IsMouseOver(int left, int top, int right, int bottom) {
  if (!IsWindowActive()) return 0;
  return Inside(left, top, right, bottom) ? 1 : 0;
}

int IsMouseHeld(int left, int top, int right, int bottom, int buttonBits) {
  if (!IsWindowActive()) return 0;
  return Inside(left, top, right, bottom) && (MouseState.frameButtons & buttonBits) ? 1 : 0;
}

int IsMouseClicked(int left, int top, int right, int bottom, int buttonBits) {
  if (!IsWindowActive()) return 0;
  return Inside(left, top, right, bottom) && (MouseState.pressedBits & buttonBits) ? 1 : 0;
}

int IsKeyDown(int virtualKey) {
  // Reads the stored flag, so polling 254 keys does not query the window each time. While it is 0,
  // keys read as up, and one still down on return counts as newly pressed.
  if (!windowActive || virtualKey < 0 || virtualKey > 255) return 0;
  return PlatformKeyState(virtualKey) & 0x8000;
}

int WheelTurned() {
  if (!IsWindowActive()) return 0;
  return MouseState.frameWheel;
}

int WasKeyPressed(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  return KeyState.pressed[virtualKey];
}
