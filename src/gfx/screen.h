// The Screen: the current draw target of every blitter and of text (normally the 800 x 600 frame).
#pragma once
#include <cstdint>

struct ScreenRecord {
  uint16_t* blitTarget;  // RGB555 pixels, row stride = width
  uint16_t* textTarget;  // normally the same block
  int width;
  int height;
};
extern ScreenRecord Screen;
