// Input state: the mouse ring and its overflow, per-frame position, hit-test edges, key edges, background.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/input.h"

namespace {

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
    windowActive = 1;
    MouseState = MouseStateRecord{};
    KeyState = KeyStateRecord{};
    ResetInput();
  }
  // One frame's refresh of mouse and keys, as the pump does it.
  void Frame() {
    RefreshMouse();
    IsWindowActive();
    RefreshKeys();
  }
};

TEST_F(Input, PressAndReleaseInOneFrameShowInTwoFrames) {
  OnMouseMove(100, 50, 0);
  OnMouseButton(1, true);
  OnMouseButton(1, false);
  Frame();
  EXPECT_EQ(IsMouseClicked(100, 50, 100, 50, 1), 1);
  EXPECT_EQ(IsMouseHeld(0, 0, 799, 599, 1), 1);
  EXPECT_EQ(IsMouseClicked(0, 0, 799, 599, 2), 0);  // right button not asked
  Frame();
  EXPECT_EQ(IsMouseClicked(0, 0, 799, 599, 3), 0);
  EXPECT_EQ(IsMouseHeld(0, 0, 799, 599, 1), 0);
  Frame();
  EXPECT_EQ(IsMouseClicked(0, 0, 799, 599, 3), 0);
}

TEST_F(Input, MovesQueueNothingAndPressesUseTheLastPosition) {
  EXPECT_EQ(MouseState.frameX, 320);
  EXPECT_EQ(MouseState.frameY, 240);
  OnMouseMove(10, 20, 0);
  OnMouseMove(30, 40, 0);
  EXPECT_EQ(MouseState.writePos, 0);
  Frame();
  EXPECT_EQ(MouseState.frameX, 30);
  EXPECT_EQ(MouseState.frameY, 40);
  OnMouseButton(2, true);  // no move since: recorded at (30, 40)
  OnMouseMove(500, 500, 2);
  Frame();
  EXPECT_EQ(MouseState.frameX, 30);
  EXPECT_EQ(MouseState.frameY, 40);
  EXPECT_EQ(IsMouseClicked(30, 40, 30, 40, 2), 1);
  Frame();  // ring empty again: the latest position
  EXPECT_EQ(MouseState.frameX, 500);
  EXPECT_EQ(IsMouseHeld(500, 500, 500, 500, 2), 1);
  EXPECT_EQ(IsMouseClicked(500, 500, 500, 500, 2), 0);
}

TEST_F(Input, RingOverflowCountsAsEmpty) {
  // Five changes before a refresh: the write position wraps onto the read position.
  for (int i = 0; i < 5; ++i) OnMouseButton(1, i % 2 == 0);
  EXPECT_EQ(MouseState.writePos, MouseState.readPos);
  Frame();
  EXPECT_EQ(MouseState.frameButtons, MouseState.latestButtons);  // empty ring: latest state
  EXPECT_EQ(MouseState.frameButtons, 1);
  // Six changes: one entry remains readable, then the latest state.
  OnMouseButton(1, false);
  for (int i = 0; i < 6; ++i) OnMouseButton(2, i % 2 == 0);
  Frame();
  EXPECT_EQ(MouseState.readPos, 1);
}

TEST_F(Input, RectanglesAreInclusive) {
  struct { int x, y, over; } cases[] = {
      {10, 20, 1}, {50, 60, 1}, {51, 60, 0}, {50, 61, 0}, {9, 20, 0}, {10, 19, 0}, {30, 40, 1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    OnMouseMove(c.x, c.y, 0);
    Frame();
    EXPECT_EQ(IsMouseOver(10, 20, 50, 60), c.over);
  }
}

// A key tapped between two polls (a quick tap, a slow frame) is seen once, like a click.
TEST_F(Input, KeyPressedAndReleasedBetweenFramesIsPressedOnce) {
  HeadlessSetKey(VK_ENTER, true);
  HeadlessSetKey(VK_ENTER, false);
  Frame();
  EXPECT_EQ(WasKeyPressed(VK_ENTER), 1);
  Frame();
  EXPECT_EQ(WasKeyPressed(VK_ENTER), 0);
  EXPECT_EQ(IsKeyDown(VK_ENTER), 0);
  // A key seen down lets go at its release, not a frame later.
  HeadlessSetKey(VK_LEFT, true);
  Frame();
  EXPECT_EQ(WasKeyPressed(VK_LEFT), 1);
  HeadlessSetKey(VK_LEFT, false);
  EXPECT_EQ(IsKeyDown(VK_LEFT), 0);
  // Two taps between frames still read as one press, then up.
  HeadlessSetKey(VK_UP, true);
  HeadlessSetKey(VK_UP, false);
  HeadlessSetKey(VK_UP, true);
  HeadlessSetKey(VK_UP, false);
  Frame();
  EXPECT_EQ(WasKeyPressed(VK_UP), 1);
  Frame();
  EXPECT_EQ(IsKeyDown(VK_UP), 0);
}

TEST_F(Input, EscapeHeldIsPressedOnceAndBackgroundAnswersZero) {
  HeadlessSetKey(VK_ESCAPE, true);
  Frame();
  EXPECT_EQ(WasKeyPressed(VK_ESCAPE), 1);
  EXPECT_NE(IsKeyDown(VK_ESCAPE), 0);
  Frame();
  Frame();
  EXPECT_EQ(WasKeyPressed(VK_ESCAPE), 0);

  OnMouseMove(5, 5, 1);
  Frame();
  HeadlessSetFocus(false);
  EXPECT_EQ(IsMouseOver(0, 0, 799, 599), 0);
  EXPECT_EQ(IsMouseHeld(0, 0, 799, 599, 3), 0);
  OnMouseButton(2, true);  // dropped while in the background
  Frame();
  EXPECT_EQ(IsKeyDown(VK_ESCAPE), 0);
  EXPECT_EQ(MouseState.latestButtons, 1);
  // Back in the foreground: a key still down reads as newly pressed.
  HeadlessSetFocus(true);
  Frame();
  EXPECT_EQ(WasKeyPressed(VK_ESCAPE), 1);
  EXPECT_EQ(IsMouseOver(0, 0, 799, 599), 1);
}

TEST_F(Input, WheelNotchesCountForOneFrameWithTheirDirection) {
  // Script events through the backend's messages: down is towards the user, negative.
  std::string error;
  EXPECT_FALSE(HeadlessParseScript("wheel left\n", &error));
  ASSERT_TRUE(HeadlessParseScript("@frame 0 wheel\nwheel down\nwheel up\nwheel up\nwheel up\n", &error)) << error;
  PumpMessages();
  EXPECT_EQ(WheelTurned(), 1);  // three away, two towards
  PumpMessages();
  EXPECT_EQ(WheelTurned(), 0) << "the notches count in one frame only";

  OnMouseWheel(-2);
  Frame();
  EXPECT_EQ(WheelTurned(), -2);
  HeadlessSetFocus(false);
  OnMouseWheel(3);  // dropped while in the background
  Frame();
  EXPECT_EQ(WheelTurned(), 0);
  HeadlessSetFocus(true);
  Frame();
  EXPECT_EQ(WheelTurned(), 0);
}

}  // namespace
