// Sounds a location names: the ambience working copy, script effects, start and spot sounds.
#include <gtest/gtest.h>
#include <string>
#include "location_fixture.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "support/sound_fixtures.h"

namespace {

// Each test writes a backdrop script for folder 21, loads it with LoadLocation(1), and checks the
// effect on files, message boxes or playing channels. The fixture opens a window, starts the sound
// system and writes one short KVAG sound that the scripts refer to. Sounds are observed by
// counting busy channels, so checks that expect silence come before anything is played.
class LocationSoundTest : public LocationTest {
 protected:
  void SetUp() override {
    LocationTest::SetUp();
    ASSERT_TRUE(PlatformCreateWindow("Tavro:", WindowKind::Popup, 800, 600));  // effects play only when active
    SoundInit();
    Folder(21, 0x2121);
    ping = KvagImage(std::vector<uint8_t>(4000, 0x17), 22050, 0);
    WriteTestFile("data/sounds/ping.vag", ping);
  }
  void TearDown() override {
    SoundShutdown();
    LocationTest::TearDown();
  }
  int BusyChannels() {
    int n = 0;
    for (int c = 0; c < kEffectChannels; ++c) n += IsChannelBusy(c) ? 1 : 0;
    return n;
  }
  std::string ping;
};

}  // namespace

TEST_F(LocationSoundTest, EnvironmentReplacesTheWorkingCopyOnlyFromInsideTheDataFolder) {
  const std::string wav = WavImage(1, 22050, Sine(2000, 440, 22050, 8000));
  WriteTestFile("data/sounds/envir/rain.vag", ping);
  WriteTestFile("data/sounds/envir/birds.wav", wav);
  WriteTestFile("outside.vag", "KVAG-not-ours");
  WriteTestFile("data/sounds/envir/envir.zbx", "old ambience");
  struct Case { std::string name; bool replaced; };
  const Case cases[] = {
      {"..\\..\\..\\outside.vag", false}, {"../../../outside.vag", false}, {Root() + "/outside.vag", false},
      {"missing.wav", false}, {"rain.vag", true}, {"birds.wav", true},
  };
  for (const Case& c : cases) {
    // Restored for each case, or a copy made by an earlier one could pass for this one's result.
    WriteTestFile("data/sounds/envir/envir.zbx", "old ambience");
    Script(21, "ENVIRONMENT " + c.name + "\n");
    LoadLocation(1);
    // A replaced copy starts with KVAG even for birds.wav, so a WAV is converted on the way, while
    // a .vag is taken byte for byte.
    const std::string now = ReadTestFile("data/sounds/envir/envir.zbx");
    if (!c.replaced) EXPECT_EQ(now, "old ambience") << c.name;
    else EXPECT_EQ(now.substr(0, 4), "KVAG") << c.name;
  }
  Script(21, "ENVIRONMENT rain.vag\n");
  LoadLocation(1);
  EXPECT_EQ(ReadTestFile("data/sounds/envir/envir.zbx"), ping);  // copied as it is
}

TEST_F(LocationSoundTest, ScriptEffectsLoadByNumberWithinTheTable) {
  WriteTestFile("ping.vag", ping);  // outside data/
  Script(21,
         "SOUNDEFX data\\sounds\\ping.vag 6\n"
         "SOUNDEFX data\\sounds\\ping.vag 64\n"
         "SOUNDEFX data\\sounds\\ping.vag -1\n"
         "SOUNDEFX ..\\ping.vag 7\n");
  // Message boxes pile up across loads, so only the growth counts. One new box means that the
  // numbers 64 and -1 are passed over silently and only the path outside the data folder is
  // reported.
  const size_t boxes = HeadlessMessageBoxes().size();
  LoadLocation(1);
  ASSERT_EQ(HeadlessMessageBoxes().size(), boxes + 1);
  EXPECT_EQ(HeadlessMessageBoxes().back(), "Sound File ..\\ping.vag Not There..");
  // Number 7 is a valid slot that its refused file left empty, so playing it returns 0 and takes
  // no channel.
  EXPECT_EQ(PlayEffect(7, EffectsLevel, EffectsLevel), 0);
  EXPECT_EQ(BusyChannels(), 0);
  PlayEffect(6, EffectsLevel, EffectsLevel);
  EXPECT_EQ(BusyChannels(), 1);
}

TEST_F(LocationSoundTest, StartSoundPlaysOnlyForTemplatesWithoutTrail) {
  Sprites("data\\bkdrops\\back21\\coin.spr", 8);
  Script(21,
         "SOUNDEFX data\\sounds\\ping.vag 5\n"
         "SET_NAME Spark\nSET_SOUND 5\n2DANIM data\\bkdrops\\back21\\coin.spr 1 1 4 10\n"
         "SET_NAME Comet\nSET_SOUND 5\nSET_TRAIL Spark\n2DANIM data\\bkdrops\\back21\\coin.spr 1 1 4 10\n");
  LoadLocation(1);
  // Comet is the second template, at index 1. Its link to Spark, at index 0, is stored as 1, one
  // more than the index.
  ASSERT_EQ(SceneObjects[1].trailLink, 1);
  // The nonzero result shows that Comet did start, so the silence comes from its trail and not
  // from a failed start. Spark has to follow, as its sound would keep a channel busy.
  EXPECT_NE(StartInstance("Comet", 10, 10, AnimLoop, 0, 0, 0), 0);
  EXPECT_EQ(BusyChannels(), 0);
  EXPECT_NE(StartInstance("Spark", 10, 10, AnimLoop, 0, 0, 0), 0);
  EXPECT_EQ(BusyChannels(), 1);
}
