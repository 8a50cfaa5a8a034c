// The present's contract on every backend: the whole frame shown, changed bands, a full present after an expose, a return of the focus or a restore, nothing sent while minimised.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "contract/contract_support.h"
#include "contract/probe.h"

namespace {

uint16_t& at(uint16_t* f, int x, int y) { return f[static_cast<size_t>(y) * kProbeWidth + x]; }

// Each case opens the windowed frame of the window's size and closes it after.
class Present : public WindowContract {
 protected:
  void SetUp() override {
    WindowContract::SetUp();
    if (IsSkipped()) return;
    frame_ = PlatformOpenWindowedFrame(kProbeWidth, kProbeHeight);
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override {
    if (frame_) PlatformCloseWindowedFrame();
    WindowContract::TearDown();
  }
  // Copies `pixels` into the frame.
  void Draw(const std::vector<uint16_t>& pixels) { std::copy(pixels.begin(), pixels.end(), frame_); }

  uint16_t* frame_ = nullptr;
};

TEST_F(Present, TheWholeFrameIsShown) {
  for (int i = 0; i < kProbeWidth * kProbeHeight; ++i) ASSERT_EQ(frame_[i], 0) << "pixel " << i << " of a new frame";
  PresentWindowed();
  EXPECT_TRUE(WindowShows(frame_));
  Draw(PatternFrame(1));
  PresentWindowed();
  EXPECT_TRUE(WindowShows(frame_));
  EXPECT_EQ(LastPresentLogged(), 'B');
}

// Whatever changed reaches the window: single pixels at the corners and on both sides of a band
// edge, a column through every band, more separate runs of bands than a present sends as
// rectangles. An unchanged frame sends nothing.
TEST_F(Present, WhatChangedIsShown) {
  Draw(PatternFrame(2));
  PresentWindowed();
  ASSERT_TRUE(WindowShows(frame_));
  struct Change {
    const char* what;
    void (*apply)(uint16_t* f);
  };
  const Change changes[] = {
      {"top left", [](uint16_t* f) { at(f, 0, 0) ^= 0x7FFF; }},
      {"top right", [](uint16_t* f) { at(f, kProbeWidth - 1, 0) ^= 0x7FFF; }},
      {"bottom left", [](uint16_t* f) { at(f, 0, kProbeHeight - 1) ^= 0x7FFF; }},
      {"bottom right", [](uint16_t* f) { at(f, kProbeWidth - 1, kProbeHeight - 1) ^= 0x7FFF; }},
      {"rows 7 and 8", [](uint16_t* f) { at(f, 400, 7) ^= 0x001F; at(f, 401, 8) ^= 0x03E0; }},
      {"one column", [](uint16_t* f) { for (int y = 0; y < kProbeHeight; ++y) at(f, 555, y) ^= 0x7C00; }},
      {"40 runs", [](uint16_t* f) { for (int i = 0; i < 40; ++i) at(f, 13 * i, 15 * i) ^= 0x4210; }},
      {"one blue bit", [](uint16_t* f) { at(f, 123, 456) ^= 1; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(frame_);
    PresentWindowed();
    EXPECT_TRUE(WindowShows(frame_));
    EXPECT_EQ(LastPresentLogged(), 'B');
  }
  PresentWindowed();
  EXPECT_EQ(LastPresentLogged(), 'P') << "an unchanged frame sent pixels";
  EXPECT_TRUE(WindowShows(frame_));
}

// What the system lost of the window (another window moved over it) is shown again once it
// asks for it: the frame is the same, so only a whole present brings it back.
TEST_F(Present, AnExposedWindowIsShownWhole) {
  Draw(PatternFrame(3));
  PresentWindowed();
  ASSERT_TRUE(WindowShows(frame_));
  if (!ProbeDamageWindow()) GTEST_SKIP() << ProbeName() << " loses nothing it shows";
  ASSERT_FALSE(WindowShows(frame_)) << "the damage did not reach the window";
  if (!ProbeExpose()) GTEST_SKIP() << ProbeName() << " never asks for a window to be painted";
  TakeMessages();
  PresentWindowed();
  EXPECT_TRUE(WindowShows(frame_));
}

// Coming back to the foreground, the window shows the whole frame again.
TEST_F(Present, TheFocusBackShowsTheWholeFrame) {
  Draw(PatternFrame(4));
  PresentWindowed();
  if (!ProbeDamageWindow()) GTEST_SKIP() << ProbeName() << " loses nothing it shows";
  if (!ProbeFocus(false)) GTEST_SKIP() << ProbeName() << " gives no window the focus";
  TakeMessages();
  ASSERT_TRUE(ProbeFocus(true));
  TakeMessages();
  PresentWindowed();
  EXPECT_TRUE(WindowShows(frame_));
}

// PlatformRestoreSurfaces makes the next present a whole one.
TEST_F(Present, RestoreSurfacesSendsTheWholeFrame) {
  Draw(PatternFrame(5));
  PresentWindowed();
  if (!ProbeDamageWindow()) GTEST_SKIP() << ProbeName() << " loses nothing it shows";
  PlatformRestoreSurfaces();
  PresentWindowed();
  EXPECT_TRUE(WindowShows(frame_));
}

// Minimised, a present sends nothing (where the backend can tell); restored, the window shows
// the frame drawn meanwhile.
TEST_F(Present, AMinimisedWindowIsSentNothing) {
  Draw(PatternFrame(6));
  PresentWindowed();
  if (!ProbeMinimise(true)) GTEST_SKIP() << ProbeName() << " cannot minimise a window";
  TakeMessages();
  Draw(PatternFrame(7));
  PresentWindowed();
  if (PlatformHasFeature(PlatformFeature::MinimisedQuery)) {
    EXPECT_EQ(LastPresentLogged(), 'P');
  }
  ASSERT_TRUE(ProbeMinimise(false));
  TakeMessages();
  PresentWindowed();
  EXPECT_TRUE(WindowShows(frame_));
}

// The full-screen path: refused for a depth other than 16 or no size; where this window takes
// it (the backends with real windows only in a full-screen one), a 16-bit surface in its
// reported format, lockable, its flip sent like a present.
TEST_F(Present, TheFullScreenPathTakesOnly16Bits) {
  EXPECT_FALSE(PlatformOpenFullScreen(kProbeWidth, kProbeHeight, 32));
  EXPECT_FALSE(PlatformOpenFullScreen(0, kProbeHeight, 16));
  if (!PlatformOpenFullScreen(kProbeWidth, kProbeHeight, 16)) GTEST_SKIP() << ProbeName() << " shows full screen only in a full-screen window";
  frame_ = nullptr;  // the windowed frame is gone
  const PlatformPixelFormat f = PlatformFullScreenFormat();
  EXPECT_EQ(f.bitsPerPixel, 16u);
  EXPECT_EQ(f.fourCC, 0u);
  EXPECT_EQ(f.redMask | f.greenMask | f.blueMask, f.greenMask == 0x07E0 ? 0xFFFFu : 0x7FFFu);
  uint16_t* pixels = nullptr;
  int pitch = 0;
  ASSERT_TRUE(PlatformLockBackSurface(&pixels, &pitch));
  ASSERT_NE(pixels, nullptr);
  EXPECT_GE(pitch, kProbeWidth * 2);
  for (int y = 0; y < kProbeHeight; ++y) pixels[static_cast<size_t>(y) * (pitch / 2) + y % kProbeWidth] = 0x7FFF;
  PlatformUnlockAndFlip();
  PlatformFinishPresent();
  EXPECT_EQ(LastPresentLogged(), 'B');
  PlatformFillFullScreen(0x001F);
  PlatformFinishPresent();
  EXPECT_EQ(LastPresentLogged(), 'B');
  PlatformCloseFullScreen();
  EXPECT_FALSE(PlatformLockBackSurface(&pixels, &pitch));
}

}  // namespace
