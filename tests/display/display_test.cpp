// The display: RGB565 conversion, full-screen and windowed presentation paths, background and return.
#include <gtest/gtest.h>

#include "display/display.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/blocks.h"

namespace {

// Follows frames from the 555 frame buffer to the headless display, full screen and windowed. A
// test chooses what the platform offers, calls OpenDisplay, paints through GetFrame, presents, and
// compares HeadlessLastFrame with known values. Focus changes and refused locks are injected in
// between to show which presents get through. The fixture's WindowMode of 0 asks for full screen.
constexpr PlatformPixelFormat k565 = {0, 16, 0xF800, 0x07E0, 0x001F};
constexpr PlatformPixelFormat k555 = {0, 16, 0x7C00, 0x03E0, 0x001F};

class DisplayPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ClearBlockTable();
    Hooks = AppHooks{};
    // Must follow the reset of Hooks, which would clear it. The tests that lose and regain focus
    // need this hook to bring the display back.
    Hooks.onReactivate = RestoreDisplay;
    PlatformCreateWindow("Tavro:", WindowKind::FullScreen, 800, 600);
    windowActive = 1;
    WindowMode = 0;
  }
  void TearDown() override {
    // Comes before FreeAllBlocks because a full-screen display owns two blocks, and it should give
    // them up while they still exist.
    ReleaseDisplay();
    FreeAllBlocks();
  }
  // Draws three known pixels into the frame.
  void Paint() {
    // The pointer is only good while a display is open; GetFrame returns null after
    // ReleaseDisplay.
    uint16_t* f = GetFrame(nullptr, nullptr);
    f[0] = 0x7FFF;
    f[1] = 0x0421;
    f[800 * 599 + 799] = 0x7C00;
  }
};

// Red and green move up one bit and blue stays, leaving the lowest of the six green bits 0. White
// 0x7FFF therefore becomes 0xF800 + 0x07C0 + 0x001F = 0xFFDF. Bit 15 is dropped, so 0x8000 gives
// 0.
TEST(Conversion, TableValues) {
  struct { uint16_t in, out; } cases[] = {
      {0x7FFF, 0xFFDF}, {0x0421, 0x0841}, {0x0000, 0x0000}, {0x7C00, 0xF800},
      {0x03E0, 0x07C0}, {0x001F, 0x001F}, {0x8000, 0x0000}, {0xFFFF, 0xFFDF},
  };
  for (auto c : cases) EXPECT_EQ(ConvertPixel555To565(c.in), c.out) << std::hex << c.in;
}

TEST_F(DisplayPaths, FullScreen565IsConvertedEvenWhileLocksFail) {
  HeadlessSetFullScreen(true, k565);
  EXPECT_EQ(OpenDisplay(800, 600, 16), 1);
  EXPECT_EQ(Display.mode, DisplayMode::FullScreen);
  EXPECT_EQ(Display.displayIs555, 0);
  EXPECT_EQ(Display.convertTable[0x7FFF], 0xFFDF);
  EXPECT_EQ(LiveBlockCount(), 2);  // frame and conversion buffers
  int w = 0, h = 0;
  EXPECT_EQ(GetFrame(&w, &h), Display.frameBuffer);
  EXPECT_EQ(w * h, 800 * 600);
  for (int fails : {0, 3, 700}) {  // 700 refused locks: more rows than the frame has
    SCOPED_TRACE(fails);
    Paint();
    // Refused locks may delay the copy but must not lose any row, so the first and last pixels are
    // both checked.
    HeadlessFailNextLocks(fails);
    PresentFrame();
    const HeadlessFrame& out = HeadlessLastFrame();
    ASSERT_EQ(out.pixels.size(), 800u * 600u);
    EXPECT_TRUE(out.is565);
    EXPECT_EQ(out.pixels[0], 0xFFDF);
    EXPECT_EQ(out.pixels[1], 0x0841);
    EXPECT_EQ(out.pixels[800 * 599 + 799], 0xF800);
    EXPECT_EQ(out.pixels[2], 0);
  }
}

TEST_F(DisplayPaths, FullScreen555IsCopiedAsIs) {
  HeadlessSetFullScreen(true, k555);
  OpenDisplay(800, 600, 16);
  EXPECT_EQ(Display.displayIs555, 1);
  Paint();
  PresentFrame();
  EXPECT_EQ(HeadlessLastFrame().pixels[0], 0x7FFF);
  EXPECT_EQ(HeadlessLastFrame().pixels[800 * 599 + 799], 0x7C00);
  // A surface that never locks skips the frame instead of hanging.
  GetFrame(nullptr, nullptr)[0] = 0x0001;
  HeadlessFailNextLocks(1 << 30);
  PresentFrame();
  // The white pixel from the earlier present remains, as the 0x0001 frame was never shown.
  EXPECT_EQ(HeadlessLastFrame().pixels[0], 0x7FFF);
}

TEST_F(DisplayPaths, BackgroundSkipsFullScreenPresentsUntilReturn) {
  HeadlessSetFullScreen(true, k565);
  OpenDisplay(800, 600, 16);
  // Puts an all-zero frame on the display, so the check for 0 after the background present shows
  // that the painted white did not get out.
  PresentFrame();
  HeadlessSetFocus(false);
  Paint();
  PresentFrame();
  EXPECT_EQ(windowActive, 0);
  EXPECT_EQ(HeadlessLastFrame().pixels[0], 0);  // nothing reached the display
  HeadlessSetFocus(true);
  PresentFrame();
  EXPECT_EQ(HeadlessLastFrame().pixels[0], 0xFFDF);
}

// The first pass asks for a window although full screen is available; the second asks for full
// screen and is refused. Both must end up windowed, with the pixels left in 555.
TEST_F(DisplayPaths, WindowedWhenNotFullScreenOrWhenItFails) {
  for (bool modeOne : {true, false}) {
    SCOPED_TRACE(modeOne);
    WindowMode = modeOne ? 1 : 0;
    HeadlessSetFullScreen(!modeOne ? false : true, k565);
    OpenDisplay(800, 600, 16);
    EXPECT_EQ(Display.mode, DisplayMode::Windowed);
    EXPECT_EQ(LiveBlockCount(), 0);  // the windowed frame belongs to the platform
    Paint();
    PresentFrame();
    EXPECT_FALSE(HeadlessLastFrame().is565);
    EXPECT_EQ(HeadlessLastFrame().pixels[1], 0x0421);
    // The windowed copy runs in the background too; the return re-presents at once.
    HeadlessSetFocus(false);
    IsWindowActive();
    GetFrame(nullptr, nullptr)[1] = 0x1234;
    HeadlessSetFocus(true);
    IsWindowActive();
    // No PresentFrame call follows the write of 0x1234, so the value can only arrive through the
    // return of focus.
    EXPECT_EQ(HeadlessLastFrame().pixels[1], 0x1234);
    ReleaseDisplay();
    EXPECT_EQ(GetFrame(nullptr, nullptr), nullptr);
  }
}

TEST_F(DisplayPaths, PresentRunsOverlaysInOrderAndPacesTheClock) {
  // Static, so the captureless lambdas can reach it; it is cleared because it would outlive a
  // repeated run.
  static std::string order;
  order.clear();
  Hooks.drawCursor = [] { order += "c"; };
  Hooks.drawTimerDisplay = [] { order += "t"; };
  HeadlessSetFullScreen(true, k565);
  OpenDisplay(800, 600, 16);
  TimerDisplay = 0;
  PresentFrame();
  TimerDisplay = 1;
  uint32_t before = PlatformTicks();
  PresentFrame();
  TimerDisplay = 0;
  // The first present adds only the cursor's c; the second, with TimerDisplay set, adds c and then
  // t, so the timer is drawn on top.
  EXPECT_EQ(order, "cct");
  EXPECT_GE(PlatformTicks() - before, 16u);  // the headless present models a 16 ms refresh
  EXPECT_EQ(Display.blitMilliseconds, 0);
  ReleaseDisplay();
  EXPECT_EQ(LiveBlockCount(), 0);
  EXPECT_EQ(Display.size, 0);
}

}  // namespace
