// The track list: its order, the game's own tracks kept in a crowded folder, and which track plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/data_files.h"
#include "sound/track_list.h"
#include "sound_system.h"

namespace {

class TrackList : public SoundSystemTest {
 protected:
  void SetUp() override {
    SoundSystemTest::SetUp();
    SetThemeTrackName("");  // what an earlier test placed this run
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    for (int i = 0; i < NameList.count; ++i) out.push_back(NameList.names[i]);
    return out;
  }
};

TEST_F(TrackList, WavNamesThenVagNamesInTheOrderAPlayerReads) {
  for (const char* name : {"track10.vag", "Track2.vag", "track1.vag", "b.wav", "A.WAV", "c.vag", "notes.txt"})
    WriteTestFile(std::string("data/sounds/themes/") + name, "x");
  EXPECT_EQ(ListMusicTracks(), 6);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"A.WAV", "b.wav", "c.vag", "track1.vag", "Track2.vag", "track10.vag"}));
}

TEST_F(TrackList, ACrowdedFolderKeepsTheGamesOwnTracks) {
  // 300 other WAVs would fill the 128 slots before any ".vag" is read.
  for (int i = 0; i < 300; ++i) WriteTestFile("data/sounds/themes/a" + std::to_string(i) + ".wav", "x");
  for (const char* own : kOwnTracks) WriteTestFile(std::string("data/sounds/themes/") + own, "own");
  WriteTestFile("data/sounds/themes/zz.vag", "x");
  ASSERT_EQ(ListMusicTracks(), kNameListSlots);
  const std::vector<std::string> listed = Listed();
  // Every own track, the other WAVs from the first in order, the own ".vag" tracks at the end.
  const std::vector<std::string> tail(listed.end() - 3, listed.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"blues.vag", "jazz.vag", "waltz.vag"}));
  EXPECT_EQ(listed[0], "a0.wav");
  EXPECT_EQ(listed[1], "a1.wav");
  int lounge = -1, others = 0;
  for (int i = 0; i < NameList.count; ++i) {
    if (listed[size_t(i)] == "lounge.wav") lounge = i;
    else if (listed[size_t(i)][0] == 'a') ++others;
  }
  EXPECT_EQ(lounge, kNameListSlots - 4);
  EXPECT_EQ(others, kNameListSlots - kOwnTrackCount);
  EXPECT_EQ(listed[size_t(others) - 1], "a" + std::to_string(others - 1) + ".wav") << "the first names in order are kept";
}

TEST_F(TrackList, ThePlayingTrackIsTheOnePlacedOrTheOneTheWorkingCopyHolds) {
  WriteMonoSound("data/sounds/themes/b.vag", 9000);
  WriteMonoSound("data/sounds/themes/c.vag", 9000, 880.0);  // the same size, other bytes
  const std::vector<int16_t> pcm = Sine(30000, 440.0, 22050, 8000.0);
  WriteTestFile("data/sounds/themes/song.wav", WavImage(1, 22050, pcm));
  ListMusicTracks();
  ASSERT_EQ(Listed(), (std::vector<std::string>{"song.wav", "b.vag", "c.vag"}));
  EXPECT_EQ(PlayingTrackIndex(), -1) << "no working copy";

  EXPECT_EQ(PlayMusicTrack("c.vag"), 1);
  EXPECT_EQ(PlayingTrackIndex(), 2);
  EXPECT_EQ(PlayMusicTrack("missing.vag"), 0);
  EXPECT_EQ(PlayingTrackIndex(), 2) << "a track that cannot play changes nothing";

  // A later run knows only the working copy: its bytes tell the track, a WAV's by its conversion.
  struct Case { const char* track; int index; } cases[] = {{"b.vag", 1}, {"c.vag", 2}, {"song.wav", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    PlayMusicTrack(c.track);
    SetThemeTrackName("");
    EXPECT_EQ(PlayingTrackIndex(), c.index);
    EXPECT_STREQ(ThemeTrackName(), c.track) << "remembered for the next opening";
  }
  SetThemeTrackName("");
  WriteTestFile("data/sounds/themes/theme.zbx", ReadTestFile("data/sounds/themes/b.vag") + "x");
  EXPECT_EQ(PlayingTrackIndex(), -1) << "a working copy that matches none";
}

}  // namespace
