// The focus mark of key play: a frame drawn around what the keys have focused, readable on any background.
#include "gfx/focus_mark.h"

#include "gfx/screen.h"

int FocusDrawing = 1;

namespace {

constexpr uint16_t kBand = 0x03FF;  // cyan: green and blue full, no red; unlike the gold of a pick
constexpr uint16_t kEdge = 0x0000;

void Fill(int left, int top, int right, int bottom, uint16_t colour) {
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right >= Screen.width) right = Screen.width - 1;
  if (bottom >= Screen.height) bottom = Screen.height - 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Screen.blitTarget[y * Screen.width + x] = colour;
}

// The outline of the rectangle grown by `out` pixels on every side, `width` pixels thick inwards.
void Ring(int left, int top, int right, int bottom, int out, int width, uint16_t colour) {
  const int l = left - out, t = top - out, r = right + out, b = bottom + out;
  Fill(l, t, r, t + width - 1, colour);
  Fill(l, b - width + 1, r, b, colour);
  Fill(l, t + width, l + width - 1, b - width, colour);
  Fill(r - width + 1, t + width, r, b - width, colour);
}

}  // namespace

void DrawFocusMark(int left, int top, int right, int bottom) {
  if (!FocusDrawing || !Screen.blitTarget || right < left || bottom < top) return;
  Ring(left, top, right, bottom, 5, 1, kEdge);
  Ring(left, top, right, bottom, 4, 3, kBand);
  Ring(left, top, right, bottom, 1, 1, kEdge);
}
