// Sharp scaling of the frame into a window picture: exact copies, nearest blocks, and redraws of changed rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/frame_scaler.h"

namespace {

// The tests scale a 40 x 30 frame of 5-bit-per-channel pixels into memory targets and check the
// resulting pixels. Make fits the frame into a client size through LetterboxView, and DrawAll
// redraws the target area of the whole frame. Expected colours come from Rgb, computed apart from
// the scaler, or from comparing a partial redraw with a full one.
constexpr TargetFormat kXrgb{4, 16, 8, 0, 0, 0, 0};
constexpr int kFw = 40, kFh = 30;

std::vector<uint16_t> Pattern() {
  std::vector<uint16_t> f(kFw * kFh);
  // Neighbouring pixels end up about 20252 apart, modulo 65536, so a pixel fetched one column off
  // shows as a wrong colour.
  for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint16_t>((i * 2654435761u) >> 17);
  return f;
}

struct Target {
  int w, h;
  std::vector<uint32_t> px;
  Target(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, 0) {}
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(px.data()); }
};

FrameScaler Make(int cw, int ch) {
  FrameScaler s;
  s.Configure(FrameScaler::Source::Rgb555, kXrgb, LetterboxView(cw, ch, kFw, kFh));
  return s;
}

void DrawAll(const FrameScaler& s, const std::vector<uint16_t>& f, Target& t) {
  // The source pitch counts pixels, but the target pitch counts bytes, hence the factor 4 here and
  // 2 for 16-bit targets.
  s.Draw(f.data(), kFw, s.TargetRect(ChangedRect{0, 0, kFw, kFh}), t.bytes(), t.w * 4);
}

uint32_t Rgb(uint16_t v) {
  // Repeating the top bits below makes the range full: 31 becomes 248 | 7 = 255, and 16 becomes
  // 128 | 4 = 132.
  auto e = [](uint32_t c) { return (c << 3) | (c >> 2); };
  return (e((v >> 10) & 31) << 16) | (e((v >> 5) & 31) << 8) | e(v & 31);
}

TEST(FrameScaler, TheFramesOwnSizeIsACopyAndWholeMultiplesAreNearestBlocks) {
  const auto f = Pattern();
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    Target t(kFw * k, kFh * k);
    FrameScaler s = Make(t.w, t.h);
    DrawAll(s, f, t);
    for (int y = 0; y < t.h; ++y)
      for (int x = 0; x < t.w; ++x) ASSERT_EQ(t.px[y * t.w + x], Rgb(f[(y / k) * kFw + x / k])) << x << "," << y;
  }
}

TEST(FrameScaler, BetweenMultiplesOnlyTheEdgesOfEachBlockBlend) {
  // 2.5 x: blocks of 2 or 3 pixels, flat inside, one blended pixel at most at each seam.
  std::vector<uint16_t> f(kFw * kFh, 0);
  for (int y = 0; y < kFh; ++y)
    for (int x = 0; x < kFw; ++x) f[y * kFw + x] = (x & 1) ? 0x7FFF : 0;
  Target t(100, 75);
  FrameScaler s = Make(t.w, t.h);
  DrawAll(s, f, t);
  // Every source column keeps a pixel of its own colour (plain bilinear would blur them all),
  // and no seam blends over more than two pixels.
  std::vector<bool> seen(kFw, false);
  int run = 0, longest = 0;
  for (int x = 0; x < t.w; ++x) {
    const uint32_t v = t.px[37 * t.w + x];
    // At 2.5 x, target pixels 0-2 belong to source column 0, pixels 3-4 to column 1 and pixels 5-7
    // to column 2.
    const int source = x * 2 / 5;
    if (v == (source & 1 ? 0xFFFFFFu : 0u)) seen[source] = true, run = 0;
    else longest = std::max(longest, ++run);
  }
  for (int x = 0; x < kFw; ++x) EXPECT_TRUE(seen[x]) << x;
  // Without this check, plain nearest scaling, which blends nothing, would pass too.
  EXPECT_GT(longest, 0);
  EXPECT_LE(longest, 2);
}

TEST(FrameScaler, RedrawingTheTargetRectOfAChangeMatchesAWholeRedraw) {
  struct { int cw, ch; } sizes[] = {{40, 30}, {53, 40}, {72, 54}, {80, 60}, {90, 60}};  // 1, 1.33, 1.8, 2, barred
  for (auto c : sizes) {
    SCOPED_TRACE(testing::Message() << c.cw << "x" << c.ch);
    auto f = Pattern();
    FrameScaler s = Make(c.cw, c.ch);
    Target part(c.cw, c.ch), whole(c.cw, c.ch);
    DrawAll(s, f, part);
    for (int y = 11; y < 17; ++y)
      for (int x = 5; x < 9; ++x) f[y * kFw + x] ^= 0x5555;
    // The target rectangle must also cover seam pixels that blend a changed pixel with an
    // unchanged neighbour. If it were too small, part would keep old colours there and differ from
    // whole.
    const ChangedRect t = s.TargetRect(ChangedRect{5, 11, 4, 6});
    s.Draw(f.data(), kFw, t, part.bytes(), part.w * 4);
    DrawAll(s, f, whole);
    EXPECT_EQ(part.px, whole.px);
  }
}

TEST(FrameScaler, SixteenBitTargetsPackTheirOwnLayout) {
  const std::vector<uint16_t> f(kFw * kFh, 0x7C1F);  // red and blue full
  FrameScaler s;
  s.Configure(FrameScaler::Source::Rgb555, TargetFormat{2, 11, 5, 0, 3, 2, 3}, LetterboxView(kFw, kFh, kFw, kFh));
  std::vector<uint16_t> t(kFw * kFh, 0);
  s.Draw(f.data(), kFw, ChangedRect{0, 0, kFw, kFh}, reinterpret_cast<uint8_t*>(t.data()), kFw * 2);
  // Full red is 31 << 11 = 0xF800 and full blue is 31 = 0x001F; green stays 0, giving 0xF81F.
  EXPECT_EQ(t[0], 0xF81F);
}

}  // namespace
