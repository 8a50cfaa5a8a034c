// The band compare: which rectangles of a frame changed since the copy last shown.
#include <gtest/gtest.h>

#include <vector>

#include "platform/frame_bands.h"

namespace {

// The tests feed FrameBands small 16-bit frames and check the rectangles it reports, written as
// text such as "5,8 1x8;" for x, y, width and height. Compare also takes the frame into its own
// copy, so each test first spends the whole-frame report that follows Reset, then changes pixels
// and compares again. Reported heights are whole bands, while widths shrink to the changed
// columns.
constexpr int kW = 40, kH = 30;  // bands of 8 rows: 0-7, 8-15, 16-23, 24-29

struct Rect {
  int x, y, w, h;
};

std::vector<Rect> Changes(FrameBands& bands, const std::vector<uint16_t>& frame, int pitch = kW) {
  ChangedRect out[FrameBands::kMaxRects];
  const int n = bands.Compare(frame.data(), pitch, out);
  std::vector<Rect> r;
  for (int i = 0; i < n; ++i) r.push_back(Rect{out[i].x, out[i].y, out[i].width, out[i].height});
  return r;
}

std::string Text(const std::vector<Rect>& rects) {
  std::string s;
  for (const Rect& r : rects)
    s += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) + ";";
  return s;
}

TEST(FrameBands, ReportsTheChangedBandsNarrowedToTheChangedColumns) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> pixels;  // (x, y) set to a new value
    const char* expected;
  } cases[] = {
      {"nothing", {}, ""},
      {"one pixel", {{5, 9}}, "5,8 1x8;"},
      {"first and last pixel of a band", {{0, 16}, {39, 23}}, "0,16 40x8;"},
      {"two bands apart", {{3, 1}, {7, 25}}, "3,0 1x8;7,24 1x6;"},
      {"adjacent bands merge, columns of both", {{10, 7}, {20, 8}}, "10,0 11x16;"},
      {"the short last band", {{39, 29}}, "39,24 1x6;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameBands bands;
    bands.Reset(kW, kH);
    std::vector<uint16_t> frame(kW * kH, 0x1234);
    EXPECT_EQ(Text(Changes(bands, frame)), "0,0 40x30;");  // the first present sends everything
    // Pixel (5, 9) is index 9 * 40 + 5 = 365. Row 9 lies in the band of rows 8-15, so its
    // rectangle starts at y 8, not 9.
    for (auto [x, y] : c.pixels) frame[y * kW + x] = 0x7FFF;
    EXPECT_EQ(Text(Changes(bands, frame)), c.expected);
    EXPECT_EQ(Text(Changes(bands, frame)), "");  // taken into the copy
  }
}

TEST(FrameBands, InvalidateAndResetSendTheWholeFrameAgain) {
  FrameBands bands;
  bands.Reset(kW, kH);
  std::vector<uint16_t> frame(kW * kH, 5);
  Changes(bands, frame);
  bands.Invalidate();
  EXPECT_EQ(Text(Changes(bands, frame)), "0,0 40x30;");
  bands.Reset(kW, kH);
  EXPECT_EQ(Text(Changes(bands, frame)), "0,0 40x30;");
  // A frame without width has nothing to send, so even the first compare after this Reset reports
  // no rectangle.
  bands.Reset(0, 10);
  EXPECT_EQ(Text(Changes(bands, frame)), "");
}

TEST(FrameBands, ReadsRowsAtThePitchGiven) {
  constexpr int kPitch = kW + 8;
  FrameBands bands;
  bands.Reset(kW, kH);
  std::vector<uint16_t> frame(kPitch * kH, 1);
  Changes(bands, frame, kPitch);
  frame[12 * kPitch + kW + 2] = 9;  // padding beyond the row: not part of the frame
  EXPECT_EQ(Text(Changes(bands, frame, kPitch)), "");
  // Index 12 * 48 + 2 = 578 is column 2 of row 12. Stepping rows by the width of 40 instead would
  // place it at column 18 of row 14.
  frame[12 * kPitch + 2] = 9;
  EXPECT_EQ(Text(Changes(bands, frame, kPitch)), "2,8 1x8;");
}

TEST(FrameBands, RunsBeyondTheLimitFoldIntoTheLastRectangle) {
  // Two bands per run leave an unchanged band between neighbours, so no runs merge by touching and
  // their number exceeds the limit by two.
  constexpr int kTall = FrameBands::kBandRows * 2 * (FrameBands::kMaxRects + 2);
  FrameBands bands;
  bands.Reset(kW, kTall);
  std::vector<uint16_t> frame(kW * kTall, 0);
  Changes(bands, frame);
  // every other band changes: kMaxRects + 2 separate runs
  for (int b = 0; b < FrameBands::kMaxRects + 2; ++b) frame[(b * 2 * FrameBands::kBandRows) * kW + b] = 1;
  const auto r = Changes(bands, frame);
  ASSERT_EQ(r.size(), static_cast<size_t>(FrameBands::kMaxRects));
  const Rect& last = r.back();
  // The last rectangle starts at run kMaxRects - 1 and also swallows the two surplus runs. Run b
  // changed column b, so the columns span kMaxRects - 1 to kMaxRects + 1.
  EXPECT_EQ(last.y, (FrameBands::kMaxRects - 1) * 2 * FrameBands::kBandRows);
  EXPECT_EQ(last.y + last.h, (FrameBands::kMaxRects + 1) * 2 * FrameBands::kBandRows + FrameBands::kBandRows);
  EXPECT_EQ(last.x, FrameBands::kMaxRects - 1);
  EXPECT_EQ(last.x + last.w, FrameBands::kMaxRects + 2);
}

}  // namespace
