// SIGKILL at random moments while the high scores are saved and the music track changes.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "platform/os_files.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "support/temp_data.h"

namespace {

constexpr int kVersions = 8;
const char* const kTracks[] = {"big.vag", "small.vag", "song.wav"};

// Saves version 1, 2, ... of the table and switches tracks in turn, for ever; after the first
// full round it writes one byte to `ready`.
int SaveAndSwitchForever(int ready) {
  CHILD_CHECK(StartHeadlessSound());
  for (int i = 0;; ++i) {
    FillHighScoreTable(1 + i % (kVersions - 1));
    CHILD_CHECK(SaveHighScores() == 1);
    PlayMusicTrack(kTracks[i % 3]);
    SoundUpdate();
    if (i == 2) {
      CHILD_CHECK(write(ready, "r", 1) == 1);
      close(ready);
    }
  }
}

class Kills : public TempDataTest {};

TEST_F(Kills, NeverLeaveATruncatedOrMissingHighScoreFileOrWorkingCopy) {
  const TrackFiles tracks = WriteTracks();
  std::vector<std::string> scoreVersions;
  for (int v = 0; v < kVersions; ++v) scoreVersions.push_back(HighScoreImage(v));
  WriteFile("data/hscore.zbx", scoreVersions[0]);

  std::mt19937 rng(20261218);
  std::uniform_real_distribution<double> share(0.0, 1.0);
  int strays = 0;  // kills that left a temporary file in a data folder
  int seenScores[kVersions] = {};
  int seenTracks[3] = {};
  constexpr int kRounds = 120;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = StartChild([&] {
      close(fds[0]);
      return SaveAndSwitchForever(fds[1]);
    });
    ASSERT_GT(pid, 0);
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    close(fds[0]);
    if (got != 1) {
      ADD_FAILURE() << "the child stopped before its first round; exit " << WaitChild(pid);
      return;
    }
    // The kill falls within about as long as the first three rounds took, on any machine.
    const auto firstRounds = std::chrono::steady_clock::now() - started;
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(firstRounds * share(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(WaitChild(pid), 128 + SIGKILL) << "the child ended before the kill";

    const std::string scores = ReadFile("data/hscore.zbx");
    ASSERT_EQ(scores.size(), kHighScoreFileSize);
    int version = -1;
    for (int v = 0; v < kVersions; ++v)
      if (scores == scoreVersions[v]) version = v;
    ASSERT_GE(version, 0) << "the high score file is a mix of versions";
    ++seenScores[version];

    const std::string theme = ReadFile("data/sounds/themes/theme.zbx");
    int track = theme == tracks.big ? 0 : theme == tracks.small ? 1 : theme == tracks.converted ? 2 : -1;
    ASSERT_GE(track, 0) << "the working copy holds " << theme.size() << " bytes of no track";
    ++seenTracks[track];

    strays += CountTemporaries("data") + CountTemporaries("data/sounds/themes") > 0;
  }
  // Only a kill between naming a finished file and its rename can leave one: a short step of
  // each round against the writing (a named temporary for the whole write left one every other
  // kill). The next write into the folder removes what a dead process left.
  EXPECT_LE(strays, kRounds / 6);
  EXPECT_EQ(SaveHighScores(), 1);
  EXPECT_EQ(CopyDataFile("data\\sounds\\themes\\small.vag", kThemeWorkingCopy), 1);
  EXPECT_EQ(CountTemporaries("data") + CountTemporaries("data/sounds/themes"), 0);
  // The kills fell at many points: with every track in the working copy, between saves.
  for (int t = 0; t < 3; ++t) EXPECT_GT(seenTracks[t], 0) << kTracks[t];
  int distinctScores = 0;
  for (int n : seenScores) distinctScores += n > 0;
  EXPECT_GE(distinctScores, 3);
  RecordProperty("stray_temporaries", strays);
}

TEST_F(Kills, ADeathInsideAWriteLeavesTheOldFileAndNoStrayFile) {
  // The file size limit's signal kills the child in the middle of its write, at a known point.
  const TrackFiles tracks = WriteTracks();
  const std::string oldScores = HighScoreImage(1);
  WriteFile("data/hscore.zbx", oldScores);
  struct Case {
    const char* what;
    std::function<void()> write;
  } cases[] = {
      {"high score save", [] { FillHighScoreTable(2); SaveHighScores(); }},
      {"track copy", [] { PlayMusicTrack("big.vag"); }},
      {"track conversion", [] { PlayMusicTrack("song.wav"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int code = RunChild([&] {
      CHILD_CHECK(StartHeadlessSound());
      rlimit noCore{0, 0}, limit{1000, 1000};
      setrlimit(RLIMIT_CORE, &noCore);
      signal(SIGXFSZ, SIG_DFL);
      setrlimit(RLIMIT_FSIZE, &limit);
      c.write();
      return 0;
    });
    EXPECT_EQ(code, 128 + SIGXFSZ);
    EXPECT_EQ(ReadFile("data/hscore.zbx"), oldScores);
    EXPECT_EQ(ReadFile("data/sounds/themes/theme.zbx"), tracks.small);
    EXPECT_EQ(CountTemporaries("data") + CountTemporaries("data/sounds/themes"), 0);
  }
}

TEST_F(Kills, WithNamedTemporariesEveryKilledSavesStrayIsRemovedByTheNextWrite) {
  // As on a file system without O_TMPFILE: each write goes through a named temporary, so a kill
  // while writing leaves one; the next writer into the folder removes it.
  WriteFile("data/hscore.zbx", HighScoreImage(0));
  std::mt19937 rng(20261219);
  std::uniform_int_distribution<int> wait(0, 3000);
  int leftByKills = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const pid_t pid = StartChild([] {
      OsForceNamedTemporaries(true);
      for (int i = 0;; ++i) {
        FillHighScoreTable(1 + i % 5);
        CHILD_CHECK(SaveHighScores() == 1);
      }
    });
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + wait(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(WaitChild(pid), 128 + SIGKILL);
    const int strays = CountTemporaries("data");
    EXPECT_LE(strays, 1) << "only the last killed writer's temporary may be there";
    leftByKills += strays;
    ASSERT_EQ(ReadFile("data/hscore.zbx").size(), kHighScoreFileSize);
  }
  EXPECT_GT(leftByKills, 0) << "no kill fell inside a write: the test did not test";
  OsForceNamedTemporaries(true);
  EXPECT_EQ(SaveHighScores(), 1);
  OsForceNamedTemporaries(false);
  EXPECT_EQ(CountTemporaries("data"), 0);
  RecordProperty("temporaries_left_by_kills", leftByKills);
}

TEST_F(Kills, AWriteRemovesOnlyTemporariesOfEndedProcessesWhetherOrNotItSucceeds) {
  // A pid that has just ended: a reaped child's.
  const pid_t child = StartChild([] { return 0; });
  ASSERT_EQ(WaitChild(child), 0);
  const std::string prefix = ".tavro-write-";
  const std::string stale[] = {
      prefix + std::to_string(child) + "-4",  // its process has ended
      prefix + "Ab3xZ9",                      // the nameless form of earlier builds, long unchanged
  };
  const std::string kept[] = {
      prefix + std::to_string(getppid()) + "-9",  // its process still runs
      prefix + std::to_string(getpid()) + "-3",   // this process's own
      prefix + std::to_string(child) + "-",       // not a name of ours
      prefix + "0" + std::to_string(child) + "-4",
      prefix + std::to_string(child) + "-4x",
      "a" + prefix + std::to_string(child) + "-4",
      prefix + "Qw7er2",   // nameless but just written: a writer of an earlier build may be at it
      prefix + "Ab3xZ",    // five characters: not a name mkstemp makes
  };
  struct Case {
    const char* what;
    bool named;       // named temporaries forced
    rlim_t fileRoom;  // the file size limit of the writer: below 3 bytes the write fails
  } cases[] = {
      {"an unnamed temporary, saved", false, RLIM_INFINITY},
      {"a named temporary, saved", true, RLIM_INFINITY},
      {"a named temporary on a full disk", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& k : stale) WriteFile("data/" + k, "old");
    for (const std::string& k : kept) WriteFile("data/" + k, "keep");
    // Unchanged for an hour: old enough to be stale when no process id is in its name.
    const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time("data/" + stale[1], anHourAgo);
    const bool saves = c.fileRoom >= 3;
    EXPECT_EQ(RunChild([&] {
                OsForceNamedTemporaries(c.named);
                signal(SIGXFSZ, SIG_IGN);
                rlimit limit{c.fileRoom, c.fileRoom};
                setrlimit(RLIMIT_FSIZE, &limit);
                return WriteWholeFile("data\\x.bin", "new", 3) == (saves ? 3u : 0u) ? 0 : 1;
              }),
              0);
    for (const std::string& k : stale) EXPECT_FALSE(std::filesystem::exists("data/" + k)) << k;
    for (const std::string& k : kept) EXPECT_TRUE(std::filesystem::exists("data/" + k)) << k;
    // The child's own temporaries are gone too, and the parent's pid names are still kept.
    EXPECT_EQ(CountTemporaries("data"), static_cast<int>(std::size(kept)) - 1);
  }
}

// Runs `body` as process 1 of a new PID namespace, as a container starts every run; its exit
// code, or 77 when this system allows no new namespace.
int RunAsProcessOne(const std::function<int()>& body) {
  return RunChild([&] {
    if (unshare(CLONE_NEWPID) != 0) return 77;
    const pid_t one = fork();
    if (one == 0) _exit(getpid() == 1 ? body() : 2);
    int status = 0;
    return one > 0 && waitpid(one, &status, 0) == one && WIFEXITED(status) ? WEXITSTATUS(status) : 3;
  });
}

// Names in data/ of process 1's temporaries, but for `except`.
std::vector<std::string> TemporariesOfProcessOne(const std::string& except) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator("data")) {
    const std::string name = e.path().filename().string();
    if (name.rfind(".tavro-write-1-", 0) == 0 && name != except) found.push_back(name);
  }
  return found;
}

TEST_F(Kills, ARunWithTheProcessIdOfAnEndedOneRemovesTheTemporaryItLeft) {
  for (bool named : {true, false}) {
    SCOPED_TRACE(named ? "named temporaries" : "unnamed temporaries");
    // A run that ends between its write and its commit, as a killed one does, leaves its temporary.
    const int left = RunAsProcessOne([] {
      OsForceNamedTemporaries(true);
      OsTemporary* t = OsCreateTemporary("data/x.bin");
      CHILD_CHECK(t && OsWriteTemporary(t, "stray", 5));
      return 0;
    });
    if (left == 77) GTEST_SKIP() << "no new PID namespace here";
    ASSERT_EQ(left, 0);
    ASSERT_EQ(TemporariesOfProcessOne("").size(), 1u);
    // The next run is process 1 again, started later (past the file clock's tick, as a restart
    // takes): its save removes what the ended run left; a temporary it made itself since it
    // started stays.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(RunAsProcessOne([named] {
                WriteFile("data/.tavro-write-1-77", "this run's own");
                OsForceNamedTemporaries(named);
                CHILD_CHECK(WriteWholeFile("data\\x.bin", "new", 3) == 3);
                return 0;
              }),
              0);
    EXPECT_EQ(TemporariesOfProcessOne(".tavro-write-1-77"), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::exists("data/.tavro-write-1-77"));
    EXPECT_EQ(ReadFile("data/x.bin"), "new");
    std::filesystem::remove("data/.tavro-write-1-77");
  }
}

}  // namespace
