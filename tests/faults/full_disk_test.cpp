// A full disk during a save or a track change: the old file stays and the failure is reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "platform/headless/headless.h"
#include "shell/data_files.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace {

// Files may grow to `bytes` and no further: a write past it fails with EFBIG, as on a full disk.
void LimitFileSize(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
}

class FullDisk : public TempDataTest {};

TEST_F(FullDisk, AHighScoreSaveKeepsTheOldFileAndIsReported) {
  WriteGameData();
  const std::string old = HighScoreImage(1);
  WriteFile("data/hscore.zbx", old);
  // Room for half of the new file: the write stops part-way.
  for (rlim_t room : {rlim_t{0}, rlim_t{1000}, rlim_t{1999}}) {
    SCOPED_TRACE(room);
    const int code = RunChild([&] {
      CHILD_CHECK(StartHeadlessTable(2, 1));
      CHILD_CHECK(ScheduleEnter());
      FillHighScoreTable(1);
      LimitFileSize(room);
      CHILD_CHECK(SaveHighScores() == 0);
      OfferHighScore(3, 99999);  // qualifies: the name entry runs, then the save fails
      CHILD_CHECK(OnlyTheFailedSaveWasReported());
      CHILD_CHECK(HighScoreTable[3][9].score == 99999);  // kept in memory
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile("data/hscore.zbx"), old);
    EXPECT_EQ(CountTemporaries("data"), 0);
  }
  // With room enough the same save goes through.
  EXPECT_EQ(RunChild([] {
              FillHighScoreTable(2);
              LimitFileSize(kHighScoreFileSize);
              return SaveHighScores() == 1 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(ReadFile("data/hscore.zbx"), HighScoreImage(2));
}

// On a full disk a ".vag" that cannot be copied plays from where it lies and a WAV whose
// conversion cannot be written plays that conversion from memory; either goes on playing
// through its keeper, and the working copy stays as it was.
TEST_F(FullDisk, ATrackChangePlaysTheChosenTrackAndKeepsTheWorkingCopy) {
  const TrackFiles tracks = WriteTracks();
  for (const char* track : {"big.vag", "song.wav"}) {
    SCOPED_TRACE(track);
    const size_t played = (track[0] == 'b' ? tracks.big : tracks.converted).size() - kKvagHeaderSize;
    const int code = RunChild([&] {
      CHILD_CHECK(StartHeadlessSound());
      LimitFileSize(4096);
      CHILD_CHECK(CopyDataFile("data\\sounds\\themes\\big.vag", kThemeWorkingCopy) == 0);
      PlayMusicTrack(track);
      CHILD_CHECK(SoundStreams[0].activity == StreamActivity::Playing);
      CHILD_CHECK(SoundStreams[0].total == played);
      // Stopped (a jingle took the row), the keeper restarts the same track.
      StopStream(0);
      KeepThemePlaying(kThemeWorkingCopy, 0);
      CHILD_CHECK(SoundStreams[0].activity == StreamActivity::Playing);
      CHILD_CHECK(SoundStreams[0].total == played);
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile("data/sounds/themes/theme.zbx"), tracks.small);
    EXPECT_EQ(CountTemporaries("data/sounds/themes"), 0);
  }
}

}  // namespace
