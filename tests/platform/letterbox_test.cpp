// Letterboxing of the scaled full-screen frame and pointer positions mapped back to frame pixels.
#include <gtest/gtest.h>

#include "platform/letterbox.h"

namespace {

TEST(Letterbox, TheFrameFillsOneAxisCentredWithItsAspectKept) {
  struct { int cw, ch, x, y, w, h; } cases[] = {
      {800, 600, 0, 0, 800, 600},        // the frame's own size: unscaled
      {1024, 768, 0, 0, 1024, 768},      // same aspect: no bars
      {1920, 1080, 240, 0, 1440, 1080},  // wide: bars left and right
      {1366, 768, 171, 0, 1024, 768},    // odd bar width: integer halves
      {1280, 1024, 0, 32, 1280, 960},    // tall: bars above and below
      {801, 600, 0, 0, 800, 600},        // one spare column goes to the right bar
      {0, 0, 0, 0, 800, 600},            // no client area (minimised): unscaled
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch);
    FrameView v = LetterboxView(c.cw, c.ch, 800, 600);
    EXPECT_EQ(v.x, c.x);
    EXPECT_EQ(v.y, c.y);
    EXPECT_EQ(v.width, c.w);
    EXPECT_EQ(v.height, c.h);
    EXPECT_EQ(v.frameWidth, 800);
    EXPECT_EQ(v.frameHeight, 600);
  }
}

TEST(Letterbox, ClientPositionsMapBackToFramePixelsClampedToTheFrame) {
  const FrameView wide = LetterboxView(1920, 1080, 800, 600);  // 1440 x 1080 at x 240
  struct { int cx, cy, fx, fy; } cases[] = {
      {240, 0, 0, 0},         // the picture's first pixel
      {1679, 1079, 799, 599}, // its last
      {1680, 500, 799, 277},  // right bar: the frame's right edge
      {100, -5, 0, 0},        // left bar, above the window
      {960, 540, 400, 300},   // centre
      {241, 1, 0, 0},         // still inside the first frame pixel (1.8 client pixels wide)
      {242, 2, 1, 1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
    int fx = -1, fy = -1;
    ClientToFrame(wide, c.cx, c.cy, &fx, &fy);
    EXPECT_EQ(fx, c.fx);
    EXPECT_EQ(fy, c.fy);
  }
  // Unscaled, a position is its own frame pixel.
  int fx, fy;
  ClientToFrame(LetterboxView(800, 600, 800, 600), 123, 456, &fx, &fy);
  EXPECT_EQ(fx, 123);
  EXPECT_EQ(fy, 456);
}

}  // namespace
