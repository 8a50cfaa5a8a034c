// Letterboxing: the scaled frame's rectangle in a window and the mapping back to frame pixels.
#include "platform/letterbox.h"

#include <cstdint>

FrameView LetterboxView(int clientWidth, int clientHeight, int frameWidth, int frameHeight) {
  if (clientWidth <= 0 || clientHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
    return FrameView{0, 0, frameWidth, frameHeight, frameWidth, frameHeight};
  const int64_t cw = clientWidth, ch = clientHeight, fw = frameWidth, fh = frameHeight;
  int width, height;
  if (cw * fh >= ch * fw) {  // wider than the frame: bars left and right
    height = clientHeight;
    width = static_cast<int>(ch * fw / fh);
  } else {                   // taller: bars above and below
    width = clientWidth;
    height = static_cast<int>(cw * fh / fw);
  }
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  return FrameView{(clientWidth - width) / 2, (clientHeight - height) / 2, width, height, frameWidth, frameHeight};
}

namespace {
int MapAxis(int c, int origin, int size, int frameSize) {
  if (c < origin || size <= 0) return 0;
  const int64_t f = (static_cast<int64_t>(c) - origin) * frameSize / size;
  return f >= frameSize ? frameSize - 1 : static_cast<int>(f);
}
}  // namespace

void ClientToFrame(const FrameView& view, int cx, int cy, int* fx, int* fy) {
  *fx = MapAxis(cx, view.x, view.width, view.frameWidth);
  *fy = MapAxis(cy, view.y, view.height, view.frameHeight);
}
