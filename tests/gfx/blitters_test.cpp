// Blitter tests: clipping, keyed and blended copies, shading, scaled sampling, clip rectangle, draw target.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/mask_runs.h"
#include "gfx/screen.h"

namespace {

constexpr uint16_t RGB(int r, int g, int b) { return uint16_t((r << 10) | (g << 5) | b); }

struct Frame {
  std::vector<uint16_t> pixels;
  Frame(int w, int h, uint16_t fill = 0) : pixels(size_t(w) * h, fill) { Screen = {pixels.data(), pixels.data(), w, h}; }
  uint16_t at(int x, int y) const { return pixels[size_t(y) * Screen.width + x]; }
};

struct TestImage {
  std::vector<uint16_t> pixels;
  Image image{};
  TestImage(int w, int h, std::vector<uint16_t> px) : pixels(std::move(px)) {
    image = {pixels.data(), w, h, pixels[0], -999, -999};
  }
  // Pixel value x + 16 * y + 1 at (x, y): every position distinct.
  static TestImage Numbered(int w, int h) {
    std::vector<uint16_t> px;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) px.push_back(uint16_t(x + 16 * y + 1));
    return TestImage(w, h, px);
  }
};

TEST(Blitters, DrawImageClipsAtTheLeftEdgeAndRecordsOffScreenDraws) {
  Frame f(20, 10);
  TestImage t = TestImage::Numbered(8, 2);
  DrawImage(&t.image, -5, 3);
  EXPECT_EQ(t.image.lastX, -5);
  EXPECT_EQ(t.image.lastY, 3);
  for (int x = 0; x < 3; x++) EXPECT_EQ(f.at(x, 3), uint16_t(x + 5 + 1)) << x;
  EXPECT_EQ(f.at(3, 3), 0);
  EXPECT_EQ(f.at(0, 4), uint16_t(5 + 16 + 1));

  std::vector<uint16_t> before = f.pixels;
  DrawImage(&t.image, 20, 1);
  EXPECT_EQ(f.pixels, before);
  EXPECT_EQ(t.image.lastX, 20);
  EXPECT_EQ(t.image.lastY, 1);
  DrawImage(&t.image, 15, 9);  // bottom-right corner: one row, five columns
  EXPECT_EQ(f.at(15, 9), 1);
  EXPECT_EQ(f.at(19, 9), 5);

  // As wide as the Screen and cut at top and bottom: rows 1 to 10 of the image land on rows 0 to 9.
  TestImage wide = TestImage::Numbered(20, 12);
  DrawImage(&wide.image, 0, -1);
  EXPECT_EQ(f.at(0, 0), uint16_t(16 + 1));
  EXPECT_EQ(f.at(19, 9), uint16_t(19 + 16 * 10 + 1));
}

TEST(Blitters, KeyedCopySkipsTheKeyColourOnly) {
  Frame f(4, 1, 0x1234);
  TestImage allKey(4, 1, {7, 7, 7, 7});
  DrawImageKeyed(&allKey.image, 0, 0);
  EXPECT_EQ(f.pixels, std::vector<uint16_t>(4, 0x1234));
  TestImage mixed(4, 1, {7, 0x8007, 9, 7});  // bit 15 makes a different value
  DrawImageKeyed(&mixed.image, 0, 0);
  EXPECT_EQ(f.pixels, (std::vector<uint16_t>{0x1234, 0x8007, 9, 0x1234}));
}

TEST(Blitters, BlendedWithoutMaskAveragesAndTreatsBlackAndKeyAsTransparent) {
  struct Case { uint16_t background, source, expected; };
  const Case cases[] = {
      {0x0000, RGB(30, 0, 0), RGB(15, 0, 0)},
      {0x0000, 0x7FFF, 0x7FFF},
      {0x0000, 0x7FFE, 0x7FFE},
      {RGB(3, 4, 5), 0x0000, RGB(3, 4, 5)},
      {RGB(31, 31, 31), RGB(1, 2, 3), RGB(16, 16, 17)},
      {0x8000 | RGB(2, 2, 2), RGB(4, 4, 4), RGB(3, 3, 3)},  // bit 15 of the background never carries
      {0x1111, 0x8001, 0x8001},                            // any value with bit 15 is opaque
  };
  for (const Case& c : cases) {
    Frame f(2, 1, c.background);
    TestImage t(2, 1, {0x0421, c.source});  // key colour 0x0421 in the top-left
    DrawImageBlended(&t.image, nullptr, 0, 0);
    EXPECT_EQ(f.at(0, 0), c.background) << "key pixel";
    EXPECT_EQ(f.at(1, 0), c.expected) << std::hex << c.background << " " << c.source;
  }
}

TEST(Blitters, BlendedThroughMaskMixesPerChannel) {
  struct Case { uint16_t background, source, mask, expected; };
  const Case cases[] = {
      {0x0000, RGB(31, 31, 31), RGB(16, 16, 16), RGB(15, 15, 15)},
      {RGB(31, 0, 0), RGB(0, 31, 0), RGB(0, 31, 16), RGB(31, 30, 0)},
      {RGB(10, 10, 10), RGB(20, 20, 20), 0x0000, RGB(10, 10, 10)},
      {RGB(10, 10, 10), RGB(20, 20, 20), 0x7FFE, RGB(20, 20, 20)},
      {RGB(31, 31, 31), RGB(0, 0, 0), RGB(31, 31, 31), RGB(0, 0, 0)},  // 0x7FFF: source exactly
      {RGB(31, 31, 31), RGB(0, 0, 0), RGB(30, 30, 30), RGB(1, 1, 1)},
  };
  for (const Case& c : cases) {
    Frame f(1, 1, c.background);
    TestImage t(1, 1, {c.source});
    TestImage m(1, 1, {c.mask});
    DrawImageBlended(&t.image, &m.image, 0, 0);
    EXPECT_EQ(f.at(0, 0), c.expected) << std::hex << c.source << " mask " << c.mask;
  }
  // The key colour is drawn when a mask is given: the mask alone decides.
  Frame f(2, 1, 0x0000);
  TestImage t(2, 1, {RGB(5, 6, 7), RGB(5, 6, 7)});
  TestImage m(2, 1, {0x7FFF, 0x7FFF});
  DrawImageBlended(&t.image, &m.image, 0, 0);
  EXPECT_EQ(f.at(0, 0), RGB(5, 6, 7));
  EXPECT_EQ(f.at(1, 0), RGB(5, 6, 7));
}

TEST(Blitters, BlendedWithSmallerMaskDrawsOnlyTheOverlap) {
  Frame f(4, 4, 0x0001);
  TestImage t(3, 3, std::vector<uint16_t>(9, RGB(9, 9, 9)));
  TestImage m(2, 2, std::vector<uint16_t>(4, 0x7FFF));
  DrawImageBlended(&t.image, &m.image, 0, 0);
  EXPECT_EQ(f.at(1, 1), RGB(9, 9, 9));
  EXPECT_EQ(f.at(2, 0), 0x0001);
  EXPECT_EQ(f.at(0, 2), 0x0001);
  Frame g(4, 4, 0x0001);
  DrawImageBlendedScaled(&t.image, &m.image, 0, 0, 3, 3);
  EXPECT_EQ(g.at(1, 1), RGB(9, 9, 9));
  EXPECT_EQ(g.at(2, 1), 0x0001);
  EXPECT_EQ(g.at(1, 2), 0x0001);
}

// A card-like mask: transparent corners, opaque middle, edge values between, a mask smaller
// than the image; runs give the pixels of the plain masked draw wherever it is clipped.
TEST(Blitters, BlendedThroughMaskRunsMatchesThePlainMaskedDraw) {
  constexpr int kW = 12, kH = 9;
  std::vector<uint16_t> m;
  for (int y = 0; y < kH - 1; y++)
    for (int x = 0; x < kW - 2; x++) {
      const int edge = std::min({x, y, kW - 3 - x, kH - 2 - y});
      m.push_back(edge == 0 ? 0 : edge == 1 ? RGB(9 + x, 20, 3 * y) : (x == 5 && y == 4 ? 0x7FFE : 0x7FFF));
    }
  TestImage mask(kW - 2, kH - 1, m);
  TestImage image = TestImage::Numbered(kW, kH);
  MaskRuns runs;
  BuildMaskRuns(mask.image, &runs);
  const struct { int x, y; } places[] = {{4, 3}, {-5, 2}, {14, -3}, {-2, 8}, {19, 12}, {30, 30}};
  for (auto p : places) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    Frame plain(24, 16, RGB(3, 17, 29));
    DrawImageBlended(&image.image, &mask.image, p.x, p.y);
    const std::vector<uint16_t> expected = plain.pixels;
    Frame viaRuns(24, 16, RGB(3, 17, 29));
    DrawImageBlendedRuns(&image.image, &mask.image, runs, p.x, p.y);
    EXPECT_EQ(viaRuns.pixels, expected);
    EXPECT_EQ(image.image.lastX, p.x);
  }
  // Runs of another mask are not used: the plain draw decides.
  TestImage other(kW - 2, kH - 1, std::vector<uint16_t>((kW - 2) * (kH - 1), 0x7FFF));
  Frame plain(24, 16, 1);
  DrawImageBlended(&image.image, &other.image, 2, 2);
  const std::vector<uint16_t> expected = plain.pixels;
  Frame viaRuns(24, 16, 1);
  DrawImageBlendedRuns(&image.image, &other.image, runs, 2, 2);
  EXPECT_EQ(viaRuns.pixels, expected);
}

// Rows with several opaque runs, short and long gaps, lone opaque and edge pixels, a row of
// 0 and a wide blended row: copied, skipped and blended runs, clipped and cut by a cover, give
// the pixels of the plain masked draw (the cover's part drawn over both).
TEST(Blitters, BlendedThroughRunsOfAPatchyMaskMatchesThePlainMaskedDraw) {
  constexpr int kW = 40, kH = 6;
  const char* rows[kH] = {
      "..eOOOOOOOOOOe...OOOOOOOOOOOOe..OO.e.O..",
      "OOOOOOOOO..OOOOOOOOOO....OOOOOOOOOOOOOOO",
      "........................................",
      "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee",
      ".e.e.e.eOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOe",
      "OOOOOOO.OOOOOOOOe....eeeeeeeeeeeeOOOOOO.",
  };
  std::vector<uint16_t> m;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      const char c = rows[y][x];
      m.push_back(c == '.' ? 0 : c == 'O' ? uint16_t(0x7FFE + (x & 1)) : RGB(x % 32, 31 - y, (3 * x) % 32));
    }
  TestImage mask(kW, kH, m);
  TestImage image = TestImage::Numbered(kW, kH);
  TestImage coverMask(kW, kH, std::vector<uint16_t>(size_t(kW) * kH, 0x7FFF));
  for (int x = 0; x < 10; x++) coverMask.pixels[size_t(x)] = coverMask.pixels[size_t(2 * kW + 30 + x)] = 0;
  coverMask.image.pixels = coverMask.pixels.data();
  TestImage coverImage(kW, kH, std::vector<uint16_t>(size_t(kW) * kH, RGB(31, 0, 31)));
  MaskRuns runs, coverRuns;
  BuildMaskRuns(mask.image, &runs);
  BuildMaskRuns(coverMask.image, &coverRuns);
  const struct { int x, y; bool cover; } places[] = {{3, 2, false}, {-7, 1, false}, {13, -2, false},
                                                     {3, 2, true},  {-7, 1, true},  {13, 3, true}};
  for (auto p : places) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << (p.cover ? " under a cover" : ""));
    auto draw = [&](bool viaRuns) {
      Frame f(48, 10, RGB(3, 17, 29));
      for (size_t i = 0; i < f.pixels.size(); i++) f.pixels[i] = uint16_t(i * 977 % 0x7FFF);
      if (viaRuns) DrawImageBlendedRuns(&image.image, &mask.image, runs, p.x, p.y, p.cover ? &coverRuns : nullptr, 5, 1);
      else DrawImageBlended(&image.image, &mask.image, p.x, p.y);
      if (p.cover) DrawImageBlended(&coverImage.image, &coverMask.image, p.x + 5, p.y + 1);
      return f.pixels;
    };
    EXPECT_EQ(draw(true), draw(false));
  }
  // A picture smaller than its mask (a hostile deck) is drawn only where both lie, as without runs.
  TestImage small = TestImage::Numbered(kW - 9, kH - 2);
  auto drawSmall = [&](bool viaRuns) {
    Frame f(48, 10, RGB(3, 17, 29));
    if (viaRuns) DrawImageBlendedRuns(&small.image, &mask.image, runs, 3, 2);
    else DrawImageBlended(&small.image, &mask.image, 3, 2);
    return f.pixels;
  };
  EXPECT_EQ(drawSmall(true), drawSmall(false));
}

// Masks of odd and even widths, long rows, rows of many short runs (more edge pixels than a
// band holds), drawn whole, cut at each edge of the screen and under a cover through runs:
// the frame equals the plain masked draw's once the cover is drawn over both.
TEST(Blitters, BlendedThroughRunsMatchesThePlainDrawOverATableOfMasksAndPlaces) {
  uint32_t seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // A card: corners of radius r cut out, a one-pixel blended ring, per-channel edge values.
  auto card = [](int w, int h, int r) {
    std::vector<uint16_t> m;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const int cx = x < r ? r - x : (x >= w - r ? x - (w - 1 - r) : 0);
        const int cy = y < r ? r - y : (y >= h - r ? y - (h - 1 - r) : 0);
        const int d2 = cx * cx + cy * cy;
        const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1 || d2 > (r - 1) * (r - 1);
        m.push_back(d2 > r * r ? 0 : ring ? RGB((x + y) % 31 + 1, 16, 31 - y % 31) : 0x7FFF);
      }
    return m;
  };
  // Runs of random kinds and lengths: 0, opaque, blended.
  auto patchy = [&](int w, int h) {
    std::vector<uint16_t> m;
    while (m.size() < size_t(w) * h) {
      const uint32_t kind = next() % 3, len = 1 + next() % (kind == 1 ? 40 : 6);
      for (uint32_t i = 0; i < len; i++)
        m.push_back(kind == 0 ? 0 : kind == 1 ? 0x7FFF : RGB(next() % 32, next() % 32, 1 + next() % 31));
    }
    m.resize(size_t(w) * h);
    return m;
  };
  const struct { int w, h; std::vector<uint16_t> m; } masks[] = {
      {21, 13, card(21, 13, 3)}, {86, 104, card(86, 104, 6)}, {17, 9, patchy(17, 9)},
      {150, 7, card(150, 7, 2)}, {301, 40, patchy(301, 40)},
  };
  constexpr int kFW = 360, kFH = 130;
  for (const auto& mk : masks) {
    TestImage mask(mk.w, mk.h, mk.m);
    std::vector<uint16_t> px(size_t(mk.w + 3) * mk.h);
    for (size_t i = 0; i < px.size(); i++) px[i] = uint16_t(next() & 0x7FFF);
    TestImage image(mk.w + 3, mk.h, px);  // rows longer than the mask's
    TestImage coverImage(mk.w, mk.h, std::vector<uint16_t>(size_t(mk.w) * mk.h, RGB(31, 0, 31)));
    MaskRuns runs;
    BuildMaskRuns(mask.image, &runs);
    const struct { int x, y; } places[] = {{20, 30},  {-5, 40},          {kFW - mk.w + 4, 10},
                                           {30, -3},  {10, kFH - mk.h + 2}, {kFW - mk.w, kFH - mk.h}};
    for (auto p : places)
      for (int cover = 0; cover < 3; cover++) {
        SCOPED_TRACE(testing::Message() << mk.w << "x" << mk.h << " at " << p.x << "," << p.y << " cover " << cover);
        const int cdx = cover == 1 ? 0 : -4, cdy = cover == 1 ? 7 : 2;
        auto draw = [&](bool viaRuns) {
          Frame f(kFW, kFH);
          for (size_t i = 0; i < f.pixels.size(); i++) f.pixels[i] = uint16_t(i * 977 % 0x7FFF);
          if (viaRuns) DrawImageBlendedRuns(&image.image, &mask.image, runs, p.x, p.y, cover ? &runs : nullptr, cdx, cdy);
          else DrawImageBlended(&image.image, &mask.image, p.x, p.y);
          if (cover) DrawImageBlendedRuns(&coverImage.image, &mask.image, runs, p.x + cdx, p.y + cdy);
          return f.pixels;
        };
        EXPECT_EQ(draw(true), draw(false));
      }
  }
}

// A shade under images drawn later through masks with opaque runs leaves out what their copies
// overwrite: unscaled and stretched, overlapping covers, covers cut by the screen's edges.
TEST(Blitters, ShadeUnderCoversGivesTheSameFrameOnceTheCoversAreDrawn) {
  constexpr int kW = 10, kH = 8;
  std::vector<uint16_t> m;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) {
      const int ex = std::min(x, kW - 1 - x), ey = std::min(y, kH - 1 - y);
      m.push_back(ex + ey < 2 ? 0 : (ex == 0 || ey == 0) ? RGB(16, 8, 4) : 0x7FFF);
    }
  TestImage mask(kW, kH, m);
  TestImage image = TestImage::Numbered(kW, kH);
  MaskRuns runs;
  BuildMaskRuns(mask.image, &runs);
  const struct { int w, h; MaskCover covers[2]; int count; } cases[] = {
      {kW, kH, {{&runs, 4, 3}}, 1},
      {kW + 3, kH + 9, {{&runs, 2, 1}, {&runs, 3, 6}}, 2},
      {kW + 6, kH + 2, {{&runs, -4, 2}, {&runs, 16, -3}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    auto draw = [&](bool covered, bool drawCovers) {
      Frame f(20, 14);
      for (size_t i = 0; i < f.pixels.size(); i++) f.pixels[i] = uint16_t(i * 613 % 0x7FFF);
      ShadeThroughImageScaled(&mask.image, 1, 1, c.w, c.h, -5, covered ? c.covers : nullptr, covered ? c.count : 0);
      if (drawCovers)
        for (int k = 0; k < c.count; k++)
          DrawImageBlendedRuns(&image.image, &mask.image, runs, c.covers[k].x, c.covers[k].y);
      return f.pixels;
    };
    EXPECT_EQ(draw(true, true), draw(false, true));
    EXPECT_NE(draw(true, false), draw(false, false));  // something was left out
  }
}

TEST(Blitters, ShadeAddsDeltaUnderNonKeyPixels) {
  struct Case { uint16_t background; int delta; uint16_t expected; };
  const Case cases[] = {
      {0x7FFF, -8, RGB(23, 23, 23)},
      {0x0000, -8, 0x0000},
      {RGB(1, 10, 30), 40, RGB(31, 31, 31)},
      {0x8000 | RGB(1, 2, 3), 1, RGB(2, 3, 4)},
  };
  for (const Case& c : cases) {
    Frame f(3, 1, c.background);
    TestImage t(3, 1, {5, 6, 5});  // key 5: only the middle pixel shades
    ShadeThroughImage(&t.image, 0, 0, c.delta);
    EXPECT_EQ(f.at(0, 0), c.background);
    EXPECT_EQ(f.at(1, 0), c.expected) << c.delta;
    EXPECT_EQ(f.at(2, 0), c.background);
  }
}

TEST(Blitters, ScaledShadeAtOwnSizeMatchesUnscaled) {
  TestImage t(5, 4, {1, 2, 1, 3, 1, 1, 1, 4, 4, 1, 2, 2, 2, 1, 1, 1, 3, 1, 3, 1});
  Frame a(9, 9, RGB(12, 12, 12));
  ShadeThroughImage(&t.image, -2, 6, -6);
  Frame b(9, 9, RGB(12, 12, 12));
  ShadeThroughImageScaled(&t.image, -2, 6, 5, 4, -6);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(Blitters, ScaledCopySamplesNearestNeighbour) {
  TestImage t = TestImage::Numbered(4, 4);
  Frame half(2, 2);
  DrawImageScaled(&t.image, 0, 0, 2, 2);
  EXPECT_EQ(half.pixels, (std::vector<uint16_t>{1, 3, 33, 35}));  // (0,0) (2,0) (0,2) (2,2)
  EXPECT_EQ(t.image.lastX, 0);

  Frame twice(8, 8);
  DrawImageScaled(&t.image, 0, 0, 8, 8);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++) ASSERT_EQ(twice.at(x, y), uint16_t(x / 2 + 16 * (y / 2) + 1)) << x << "," << y;

  // Left of the Screen the accumulator starts at (-x) * step: column 3 of the 8-wide target is source 1.
  Frame clipped(8, 8);
  DrawImageScaled(&t.image, -3, -2, 8, 8);
  EXPECT_EQ(clipped.at(0, 0), uint16_t(1 + 16 * 1 + 1));
  EXPECT_EQ(clipped.at(1, 0), uint16_t(2 + 16 * 1 + 1));
}

TEST(Blitters, ScaledBlendMatchesUnscaledAtOwnSize) {
  TestImage t = TestImage::Numbered(6, 3);
  Frame a(8, 8, RGB(7, 7, 7));
  DrawImageBlended(&t.image, nullptr, 1, 1);
  Frame b(8, 8, RGB(7, 7, 7));
  DrawImageBlendedScaled(&t.image, nullptr, 1, 1, 6, 3);
  EXPECT_EQ(a.pixels, b.pixels);
}

TEST(Blitters, SetClipRectClampsToTheScreen) {
  Frame f(800, 600);
  struct Case { int x, y, w, h, left, top, right, bottom; };
  const Case cases[] = {
      {-10, -10, 5000, 5000, 0, 0, 800, 600},
      {10, 20, 30, 40, 10, 20, 40, 60},
      {790, 590, 10, 10, 790, 590, 800, 600},
  };
  for (const Case& c : cases) {
    SetClipRect(c.x, c.y, c.w, c.h);
    EXPECT_EQ(ClipRect.left, c.left);
    EXPECT_EQ(ClipRect.top, c.top);
    EXPECT_EQ(ClipRect.right, c.right);
    EXPECT_EQ(ClipRect.bottom, c.bottom);
  }
}

TEST(Blitters, DrawTargetRoundTrip) {
  Frame f(800, 600);
  std::vector<uint16_t> card(100 * 140, 0);
  SaveDrawTarget();
  Screen = {card.data(), card.data(), 100, 140};
  TestImage t(1, 1, {0x1234});
  DrawImage(&t.image, 99, 139);
  RestoreDrawTarget();
  EXPECT_EQ(card.back(), 0x1234);
  EXPECT_EQ(Screen.blitTarget, f.pixels.data());
  EXPECT_EQ(Screen.textTarget, f.pixels.data());
  EXPECT_EQ(Screen.width, 800);
  EXPECT_EQ(Screen.height, 600);
  DrawImage(&t.image, 799, 599);
  EXPECT_EQ(f.pixels.back(), 0x1234);
}

}  // namespace
