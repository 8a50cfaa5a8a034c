// Timer display: the formatted lines, the running average and its restart, the present rate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/display.h"
#include "display/timer_display.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "shell/app.h"
#include "shell/frame_timers.h"
#include "platform/headless/headless.h"
#include "support/modal_screen.h"

namespace {

uint16_t frame[800 * 600];

// The lines are drawn into a plain frame; these tests check the slot arithmetic.
class TimerLines : public ::testing::Test {
 protected:
  void SetUp() override { Screen = ScreenRecord{frame, frame, 800, 600}; }
};

void SetSlot(int slot, const char* label, int value, int sum, int count) {
  FrameTimerSlot& s = FrameTimers[slot];
  std::snprintf(s.label, sizeof s.label, "%s", label);
  s.value = value;
  s.sum = sum;
  s.count = count;
}

TEST(FormatTimer, RightAlignsTheLabelAndGroupsThousands) {
  ClearTimers();
  struct Case { const char* label; int value, sum, count; const char* text; } cases[] = {
      {"Windows Blit", 5, 0, 0, "            Windows Blit 5"},
      {"Windows Blit", 0, 7992, 8, "            Windows Blit 1,000"},     // 7992 / 8 + 1
      {"Compressed Objects", 999, 0, 0, "      Compressed Objects 999"},
      {"x", 1234567, 0, 0, "                       x 1,234,567"},
      {"x", 1000000, 0, 0, "                       x 1,000,000"},
      {"x", 1005, 0, 0, "                       x 1,005"},
      {"A label longer than twenty-four", 3, 0, 0, "A label longer than twenty-four 3"},
  };
  for (const Case& c : cases) {
    SetSlot(7, c.label, c.value, c.sum, c.count);
    EXPECT_EQ(std::string(FormatTimer(7)), c.text);
  }
  EXPECT_EQ(std::string(FormatTimer(34)), "");
}

TEST_F(TimerLines, AveragesOverEightFramesAndKeepsShowingAnIdleSlot) {
  ClearTimers();
  BlitsPerSecond = 0;
  Display.blitMilliseconds = 0;
  SetSlot(24, "Compressed Objects", 4, 0, 0);
  DrawTimerDisplay();
  EXPECT_EQ(FrameTimers[24].sum, 4);
  EXPECT_EQ(FrameTimers[24].count, 1);
  EXPECT_EQ(FrameTimers[24].value, 0);  // cleared after the line is drawn
  // Value 0 from now on: the slot stays active with its average.
  for (int frame = 2; frame <= 8; ++frame) DrawTimerDisplay();
  EXPECT_EQ(FrameTimers[24].count, 8);
  EXPECT_EQ(std::string(FormatTimer(24)), "      Compressed Objects 1");  // 4 / 8 + 1
  // The ninth frame restarts the average with this frame's value + 1.
  FrameTimers[24].value = 6;
  DrawTimerDisplay();
  EXPECT_EQ(FrameTimers[24].count, 1);
  EXPECT_EQ(FrameTimers[24].sum, 7);
  // A slot never measured stays inactive.
  EXPECT_EQ(FrameTimers[3].count, 0);
}

TEST_F(TimerLines, BlitsPerSecondAveragesWithThePreviousRate) {
  ClearTimers();
  struct Step { int previous, blitMs, rate; } steps[] = {
      {0, 0, 1000},    // faster than a tick
      {0, 4, 250},     // first measurement
      {250, 2, 375},   // (500 + 250) / 2
      {375, 0, 1000},
  };
  for (const Step& s : steps) {
    BlitsPerSecond = s.previous;
    Display.blitMilliseconds = s.blitMs;
    DrawTimerDisplay();
    EXPECT_EQ(BlitsPerSecond, s.rate) << s.previous << " " << s.blitMs;
  }
}

}  // namespace

namespace {

// The lowest frame row with any non-black pixel in the top-left corner, -1 when there is none.
int LowestInkRow() {
  const HeadlessFrame& f = HeadlessLastFrame();
  int lowest = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 400; ++x)
      if (f.pixels[static_cast<size_t>(y) * f.width + x] != 0) lowest = y;
  return lowest;
}

class TimerLinesOnTheFrame : public ModalScreenTest {
 protected:
  void SetUp() override {
    ModalScreenTest::SetUp();
    Hooks = AppHooks{};
    Hooks.drawTimerDisplay = DrawTimerDisplay;
  }
  void TearDown() override {
    TimerDisplay = 0;
    ModalScreenTest::TearDown();
  }
  void Present() {
    for (int i = 0; i < Screen.width * Screen.height; ++i) Screen.blitTarget[i] = 0;
    PresentFrame();
  }
};

TEST_F(TimerLinesOnTheFrame, OnlyUnderTheOptionAndOneLinePerActiveSlot) {
  ClearTimers();
  TimerDisplay = 0;
  StartTimer(24, "Compressed Objects");
  FrameTimers[24].value = 3;
  Present();
  EXPECT_EQ(LowestInkRow(), -1);

  TimerDisplay = 1;
  ClearTimers();
  StartTimer(24, "Compressed Objects");
  FrameTimers[24].value = 3;
  Present();  // the compressed objects and the blit rate
  const int twoLines = LowestInkRow();
  ASSERT_GT(twoLines, 0);
  FrameTimers[31].value = 2;  // as if the last copy had taken 2 ms
  Present();  // now "Windows Blit" as well
  // one more line, one line height of font 0 further down, so lines never overlap
  EXPECT_EQ(LowestInkRow(), twoLines + Fonts[0].lineHeight);
  EXPECT_STREQ(FrameTimers[31].label, "Windows Blit");
}

}  // namespace
