// Mouse cursor tests: sets, loading and packing, centring, animation steps, background selection.
#include <gtest/gtest.h>

#include <vector>

#include "display/cursors.h"
#include "gfx/screen.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/input.h"
#include "support/image_fixtures.h"
#include "support/temp_data.h"

namespace {

// Checks cursor selection, loading, animation and drawing on the headless platform. The fixture
// makes a 200 x 200 vector the Screen, so whatever DrawCursor paints can be read back with At. A
// drawing test writes small TGA files, loads them, selects a shape, sets the latest pointer
// position and draws. Selection also depends on the window being active, which the last two tests
// use.
constexpr uint16_t RGB(int r, int g, int b) { return uint16_t((r << 10) | (g << 5) | b); }

class Cursors : public TempDataTest {
 protected:
  std::vector<uint16_t> frame;
  void SetUp() override {
    // Runs first because WriteCursor needs the temporary root.
    TempDataTest::SetUp();
    HeadlessReset();
    ClearBlockTable();
    Hooks = AppHooks{};
    PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
    windowActive = 1;
    QuitRequest = 0;
    frame.assign(200 * 200, 0);
    // Screen keeps raw pointers into `frame`, so the vector must have its final size by now and
    // must not be resized during a test.
    Screen = {frame.data(), frame.data(), 200, 200};
    ClearCursorShapes();
  }
  void TearDown() override {
    FreeAllCursors();
    TempDataTest::TearDown();
  }
  void WriteCursor(const char* name, int size, uint16_t colour) {
    WriteFixtureFile(Root(), std::string("data\\cursors\\") + name,
                     MakeTga16(size, size, std::vector<uint16_t>(size_t(size) * size, colour)));
  }
  uint16_t At(int x, int y) const { return frame[size_t(y) * 200 + x]; }
};

// The index wraps from 2 to 0, and in each set the pressed shape is the normal one plus 4.
TEST(CursorSets, NextSetWrapsAndSetsTheShapes) {
  CursorSetIndex = 0;
  struct Step { int index, normal, pressed; };
  const Step steps[] = {{1, 1, 5}, {2, 2, 6}, {0, 0, 4}, {1, 1, 5}};
  for (const Step& s : steps) {
    NextCursorSet();
    EXPECT_EQ(CursorSetIndex, s.index);
    EXPECT_EQ(NormalCursor, s.normal);
    EXPECT_EQ(PressedCursor, s.pressed);
  }
  UseCursorSet(0);
  EXPECT_EQ(NormalCursor, 0);
  EXPECT_EQ(PressedCursor, 4);
}

// The first file holds the colour and the second its mask, here fully opaque. A 32-pixel frame
// centred on 100 starts at 100 - 16 = 84 and ends at 115, so 83 and 116 must stay untouched.
TEST_F(Cursors, PackedFrameIsCentredOnTheLatestPointer) {
  WriteCursor("arcur01.tga", 32, RGB(31, 0, 0));
  WriteCursor("arcur02.tga", 32, 0x7FFF);
  LoadAllCursors();
  EXPECT_NE(CursorShapes[1].frames[0].pixels, nullptr);
  EXPECT_EQ(CursorShapes[0].frames[0].pixels, nullptr);  // missing files leave frames empty
  EXPECT_EQ(CursorShapes[1].frameCount, 2);
  SelectCursor(1);
  EXPECT_EQ(CurrentCursorShape(), 1);
  MouseState.latestX = 100;
  MouseState.latestY = 100;
  DrawCursor();
  EXPECT_EQ(At(84, 84), RGB(31, 0, 0));
  EXPECT_EQ(At(115, 115), RGB(31, 0, 0));
  EXPECT_EQ(At(83, 84), 0);
  EXPECT_EQ(At(116, 100), 0);
  EXPECT_EQ(At(100, 83), 0);
  // Near the edge the frame is clipped to the Screen.
  MouseState.latestX = 199;
  MouseState.latestY = 0;
  DrawCursor();
  // Centred on (199, 0), the frame would cover columns 183 to 214 and rows -16 to 15; only the
  // part inside the Screen is drawn.
  EXPECT_EQ(At(199, 0), RGB(31, 0, 0));
}

// Files 1 and 3 are colours, 2 and 4 their masks, so the shape has two pictures. The draw that
// finds the time elapsed still shows the old picture and the next draw shows the new one, which is
// why each value but the last appears twice.
TEST_F(Cursors, FourFileShapeAlternatesEvery125Milliseconds) {
  for (const char* n : {"anim01.tga", "anim03.tga"}) WriteCursor(n, 4, n[5] == '1' ? RGB(1, 0, 0) : RGB(3, 0, 0));
  for (const char* n : {"anim02.tga", "anim04.tga"}) WriteCursor(n, 4, 0x7FFF);
  LoadCursorShape(0, 4, "anim");
  SelectCursor(0);
  MouseState.latestX = 50;
  MouseState.latestY = 50;
  const uint16_t seen[] = {RGB(1, 0, 0), RGB(1, 0, 0), RGB(3, 0, 0), RGB(3, 0, 0), RGB(1, 0, 0)};
  const uint32_t advance[] = {0, 126, 0, 126, 0};
  for (int i = 0; i < 5; i++) {
    HeadlessAdvance(advance[i]);
    DrawCursor();
    EXPECT_EQ(At(50, 50), seen[i]) << i;
  }
}

// Without a mask file, transparency comes from the top-left pixel's colour. The 4 x 4 picture
// centred on 20 starts at 18, so (18, 18) is the key pixel and keeps the background's 0, not
// 0x0001.
TEST_F(Cursors, ColourWithoutAlphaFileStaysUnpacked) {
  std::vector<uint16_t> px(16, RGB(0, 9, 0));
  px[0] = 0x0001;  // key colour
  WriteFixtureFile(Root(), "data\\cursors\\select01.tga", MakeTga16(4, 4, px));
  LoadAllCursors();
  EXPECT_EQ(CursorShapes[4].packed[0], 0);
  SelectCursor(4);
  MouseState.latestX = 20;
  MouseState.latestY = 20;
  DrawCursor();
  EXPECT_EQ(At(18, 18), 0);  // the key pixel
  EXPECT_EQ(At(19, 18), RGB(0, 9, 0));
}

TEST_F(Cursors, BackgroundSelectionChangesAndPumpsNothing) {
  SelectCursor(2);
  HeadlessSetFocus(false);
  PlatformMessage close{};
  close.kind = MessageKind::Close;
  HeadlessPushMessage(close);
  SelectCursor(5);
  EXPECT_EQ(CurrentCursorShape(), 2);
  EXPECT_EQ(QuitRequest, 0);
  // A message is still waiting, so the background call did not empty the queue.
  EXPECT_TRUE(PlatformPeekMessage());
}

using CursorsDeathTest = Cursors;

// With the window active, SelectCursor handles the close message and ends the process with code 1.
// EXPECT_EXIT runs that in a child process, so the test program survives. GoogleTest runs suites
// named *DeathTest before the others.
TEST_F(CursorsDeathTest, SelectionDispatchesAndExitsOnQuit) {
  PlatformMessage close{};
  close.kind = MessageKind::Close;
  HeadlessPushMessage(close);
  EXPECT_EXIT(SelectCursor(1), ::testing::ExitedWithCode(1), "");
}

}  // namespace
