// Input state: the mouse event ring, per-frame position and buttons, polled key edges and hit tests.
#pragma once
#include <cstdint>

enum : int { VK_ENTER = 13, VK_ESCAPE = 27, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_F4 = 115 };

struct MouseEvent { int buttons, x, y; };
struct MouseStateRecord {
  int latestX, latestY, latestButtons;
  MouseEvent ring[5];
  int writePos, readPos;
  int frameX, frameY, frameButtons, previousButtons, pressedBits;
  int wheelPending, frameWheel;  // wheel notches since the last refresh, and this frame's
};
extern MouseStateRecord MouseState;

struct KeyStateRecord { uint8_t held[256]; uint8_t pressed[256]; };
extern KeyStateRecord KeyState;

void OnMouseMove(int x, int y, int keyFlags);     // key flags: 1 left, 2 right
void OnMouseButton(int buttonBit, bool down);
void OnMouseWheel(int notches);                    // positive away from the user
void RefreshMouse();
void RefreshKeys();
void ResetInput();
int IsMouseOver(int left, int top, int right, int bottom);
int IsMouseHeld(int left, int top, int right, int bottom, int buttonBits);
int IsMouseClicked(int left, int top, int right, int bottom, int buttonBits);
int IsKeyDown(int virtualKey);
int WasKeyPressed(int virtualKey);
// Wheel notches turned since the previous frame, positive away from the user (scroll up); 0 while
// the window is in the background. Nothing in the games reads it; the track list scrolls by it.
int WheelTurned();
