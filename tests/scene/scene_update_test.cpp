// Running the scene table: frame timing by mode, instance lifetimes, hot spots, trails, a full table.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cards/random.h"
#include "gfx/screen.h"
#include "location_fixture.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/input.h"

namespace {

class SceneTest : public LocationTest {
 protected:
  std::vector<uint16_t> frame = std::vector<uint16_t>(320 * 240, 0);

  // Location 1 of the Tavro game with `script`, the sprite set "coin.spr" of 8 frames, at tick 10000.
  void Load(const std::string& script) {
    Folder(21, 0x2121);
    Sprites("data\\bkdrops\\back21\\coin.spr", 8);
    Script(21, script);
    HeadlessAdvance(10000);
    LoadLocation(1);
    Screen = ScreenRecord{frame.data(), frame.data(), 320, 240};
  }
  uint16_t At(int x, int y) const { return frame[size_t(y) * 320 + x]; }
  void Step(uint32_t ms, int draw = 1) {
    HeadlessAdvance(ms);
    std::fill(frame.begin(), frame.end(), 0);
    UpdateScene(draw);
  }
};

}  // namespace

TEST_F(SceneTest, LoopOfEightFramesAtTenPerSecond) {
  Load("2DANIM data\\bkdrops\\back21\\coin.spr 100 100 1 10\n");
  Step(0);
  EXPECT_EQ(SceneObjects[0].currentFrame, 0);
  EXPECT_EQ(At(100, 100), FrameColour(0));
  std::vector<int> seen;
  for (int i = 0; i < 9; ++i) {
    Step(100);  // exactly the period: no change yet
    ASSERT_EQ(SceneObjects[0].currentFrame, i % 8);
    Step(1);
    seen.push_back(SceneObjects[0].currentFrame);
    EXPECT_EQ(At(100, 100), FrameColour(seen.back()));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
  Step(5000);  // a long pause still changes one frame only
  EXPECT_EQ(SceneObjects[0].currentFrame, 2);
}

TEST_F(SceneTest, RisingInstanceShowsFramesOneToSevenThenVanishes) {
  Load("SET_NAME Coin\n2DANIM data\\bkdrops\\back21\\coin.spr 10 10 4 10\n");
  const int s = StartInstance("Coin", 160, 200, AnimLoop, 0, -2, -1);
  ASSERT_EQ(s, 1);
  EXPECT_EQ(SceneObjects[s].lifetime, 8);
  EXPECT_EQ(SceneObjects[s].templateSlot, 1);
  EXPECT_STREQ(SceneObjects[s].name, "");
  std::vector<int> frames;
  int y = 200, updates = 0;
  while (SceneObjects[s].kind != 0 && updates < 100) {
    Step(34);
    ++updates;
    if (SceneObjects[s].kind == 0) break;
    y -= 2;
    ASSERT_EQ(SceneObjects[s].y, y);
    EXPECT_EQ(At(160, y), FrameColour(SceneObjects[s].currentFrame));
    if (frames.empty() || frames.back() != SceneObjects[s].currentFrame) frames.push_back(SceneObjects[s].currentFrame);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // 101 ms per frame change at 34 ms per update: frame 7 is reached in update 19, gone in 20.
  EXPECT_EQ(updates, 20);
  EXPECT_EQ(At(10, 10), 0);  // the hidden template is never drawn
}

TEST_F(SceneTest, OnceHoldStopsOnTheLastFrameAndOnceVanishFrees) {
  Load("2DANIM data\\bkdrops\\back21\\coin.spr 50 50 3 10\n"
       "2DANIM data\\bkdrops\\back21\\coin.spr 150 50 2 10\n");
  for (int i = 0; i < 7; ++i) Step(101);
  EXPECT_EQ(SceneObjects[0].currentFrame, 7);
  EXPECT_EQ(SceneObjects[0].animMode, AnimOnceHold);
  EXPECT_EQ(SceneObjects[1].kind, 2);
  Step(101);
  EXPECT_EQ(SceneObjects[0].currentFrame, 7);
  EXPECT_EQ(SceneObjects[0].animMode, AnimStill);
  EXPECT_EQ(SceneObjects[1].kind, 0);
  EXPECT_EQ(SceneObjects[1].currentFrame, 8);
  for (int i = 0; i < 3; ++i) {
    Step(500);
    EXPECT_EQ(SceneObjects[0].currentFrame, 7);
    EXPECT_EQ(At(50, 50), FrameColour(7));
    EXPECT_EQ(At(150, 50), 0);
  }
}

TEST_F(SceneTest, FullTableStartsNothingAndShedsNothing) {
  Load("SET_NAME Coin\n2DANIM data\\bkdrops\\back21\\coin.spr 10 10 1 10\n");
  for (int i = 1; i < kSceneSlots; ++i) ASSERT_EQ(StartInstance("Coin", i % 300, 100, AnimLoop, 0, 0, 0), i);
  EXPECT_EQ(StartInstance("Coin", 1, 1, AnimLoop, 0, 0, 0), 0);
  SceneObjects[5].trailLink = 1;
  SceneObjects[5].velocityY = -1;
  Step(10);
  for (const SceneObject& o : SceneObjects) ASSERT_NE(o.kind, 0);
  EXPECT_EQ(SceneObjects[1023].x, 1023 % 300);
  EXPECT_EQ(StartInstance("Nobody", 1, 1, AnimLoop, 0, 0, 0), 0);
}

TEST_F(SceneTest, MovingObjectShedsOneTrailParticlePerUpdate) {
  Load("SET_NAME Spark\n2DANIM data\\bkdrops\\back21\\coin.spr 10 10 4 10\n"
       "SET_NAME Comet\nSET_TRAIL Spark\n2DANIM data\\bkdrops\\back21\\coin.spr 20 20 4 10\n");
  ASSERT_EQ(SceneObjects[1].trailLink, 1);
  const int comet = StartInstance("Comet", 100, 150, AnimLoop, 3, -1, 0);
  ASSERT_EQ(comet, 2);
  EXPECT_EQ(SceneObjects[comet].trailLink, 1);
  SeedRandom(77);
  Step(34, 0);
  // Slots 1023..0: only the moving comet instance sheds.
  SeedRandom(77);
  const int r = NextRandom() % 31;
  const SceneObject& p = SceneObjects[3];
  EXPECT_EQ(p.templateSlot, 1);
  EXPECT_EQ(p.x, 100 + 16 - r);
  EXPECT_EQ(p.y, 150 + 24 - 1);  // updated once in the same pass
  EXPECT_EQ(p.animMode, AnimOnceVanish);
  EXPECT_EQ(p.velocityY, -1);
  EXPECT_EQ(p.lifetime, 59);
  EXPECT_EQ(SceneObjects[4].kind, 0);
  EXPECT_EQ(SceneObjects[comet].x, 100);  // lifetime 0: it does not move
}

namespace {
// One left click at (x, y) seen by the next UpdateScene, then the button released.
void ClickAndUpdate(int x, int y) {
  OnMouseMove(x, y, 0);
  RefreshMouse();
  OnMouseMove(x, y, 1);
  RefreshMouse();
  UpdateScene(0);
  OnMouseMove(x, y, 0);
  RefreshMouse();
}
}  // namespace

TEST_F(SceneTest, HotSpotReactsOnceToAClickInsideItsInclusiveRectangle) {
  ASSERT_TRUE(PlatformCreateWindow("Tavro:", WindowKind::Popup, 800, 600));
  Load("SET_SPOT 7 10 10 20 20\nSET_SPOT 8 200 200 10 10\n");
  ResetInput();
  OnMouseMove(30, 30, 0);  // hovering without a click
  RefreshMouse();
  UpdateScene(0);
  EXPECT_EQ(SceneObjects[0].spotSound, 7);
  ClickAndUpdate(31, 30);
  EXPECT_EQ(SceneObjects[0].spotSound, 7);
  ClickAndUpdate(30, 30);
  EXPECT_EQ(SceneObjects[0].spotSound, 0);
  EXPECT_EQ(SceneObjects[1].spotSound, 8);
  ClickAndUpdate(30, 30);
  EXPECT_EQ(SceneObjects[1].spotSound, 8);
  ClickAndUpdate(200, 210);
  EXPECT_EQ(SceneObjects[1].spotSound, 0);
}

TEST_F(SceneTest, HotSpotEdgesWrapAsPositionsDo) {
  ASSERT_TRUE(PlatformCreateWindow("Tavro:", WindowKind::Popup, 800, 600));
  // Right edges past INT_MAX wrap to the far left, so the first spot covers nothing; the second
  // spot's edge wraps the other way and covers the click.
  Load("SET_SPOT 12 2147483000 0 2000 10\nSET_SPOT 13 -2147483000 0 -2000 10\n");
  ResetInput();
  ClickAndUpdate(30, 5);
  EXPECT_EQ(SceneObjects[0].spotSound, 12);
  EXPECT_EQ(SceneObjects[1].spotSound, 0);
}

TEST_F(SceneTest, UnknownAnimationModesKeepCyclingThroughTheFrames) {
  for (int mode : {5, 9, -1}) {
    SCOPED_TRACE(mode);
    Load("2DANIM data\\bkdrops\\back21\\coin.spr 100 100 " + std::to_string(mode) + " 10\n");
    std::vector<int> seen;
    for (int i = 0; i < 10; ++i) {
      Step(101);
      seen.push_back(SceneObjects[0].currentFrame);
      ASSERT_EQ(At(100, 100), FrameColour(seen.back())) << "update " << i;
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2}));
    EXPECT_EQ(SceneObjects[0].kind, 2);
  }
}
