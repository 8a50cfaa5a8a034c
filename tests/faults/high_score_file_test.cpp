// The high score file is never lost: a file held or unreadable at start, other copies saving, damaged entries.
#ifdef _WIN32
#include <windows.h>
#else
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFile = "data/hscore.zbx";

// Another program that keeps the file from being read: on Windows a handle that shares
// nothing (a backup program or virus scanner); elsewhere the file's read permission taken away.
class Holder {
 public:
  void Hold() {
#ifdef _WIN32
    handle_ = CreateFileA("data\\hscore.zbx", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    holding_ = handle_ != INVALID_HANDLE_VALUE;
#else
    holding_ = chmod(kFile, 0) == 0;
#endif
  }
  void Release() {
    if (!holding_) return;
#ifdef _WIN32
    CloseHandle(handle_);
#else
    chmod(kFile, 0644);
#endif
    holding_ = false;
  }
  bool Holding() const { return holding_; }
  ~Holder() { Release(); }

 private:
  bool holding_ = false;
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#endif
};

// One 20-byte entry of the file, its check matching.
std::string EntryBytes(int a, int b, int c, int score) {
  HighScoreEntry e{a, b, c, score, 0};
  e.check = HighScoreCheck(e);
  const int32_t fields[5] = {e.initial1, e.initial2, e.initial3, e.score, e.check};
  std::string out(20, '\0');
  for (int k = 0; k < 20; ++k) out[k] = static_cast<char>(static_cast<uint32_t>(fields[k / 4]) >> (8 * (k % 4)));
  return out;
}

// `image` with `entry` at `place` of `table`: the entries below it move down one, entry 0 drops out.
std::string Placed(std::string image, int table, int place, const std::string& entry) {
  const std::string t = image.substr(200 * table, 200);
  image.replace(200 * table, 200, t.substr(20, 20 * place) + entry + t.substr(20 * (place + 1)));
  return image;
}

// Table version 1 holds 1011 to 1020 in table 1; this copy offers 1025 with Enter at once (AAA),
// another copy saves 1030 as BBB.
constexpr int kScore = 1025;
const std::string kMine = EntryBytes('A', 'A', 'A', kScore);
const std::string kOther = EntryBytes('B', 'B', 'B', 1030);

// Random bytes over entry 0 of table 1 (a score of 333,258,466) and entry 3 of table 4.
std::string Damaged(std::string image) {
  image.replace(200, 20, std::string("\x51\0\0\0\0\0\0\0\0\0\0\0\xE2\x31\xDD\x13\x5A\x5A\x5A\x5A", 20));
  image.replace(800 + 60, 20, std::string(20, '\x9C'));
  return image;
}

// `image` with the entries Damaged covers empty (all zero), as they load.
std::string Cleaned(std::string image) {
  image.replace(200, 20, std::string(20, '\0'));
  image.replace(800 + 60, 20, std::string(20, '\0'));
  return image;
}

std::string g_otherFile;  // what another copy saves while the name entry runs; empty: none

class HighScoreFile : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteGameData();
    WriteFile("outside.lock", "outside");  // where a lock file that is a link leads
#ifndef _WIN32
    // The cases run as an unprivileged user, for whom a file's permissions hold.
    fs::permissions(Root(), fs::perms(0755));
    chown("data", 65534, 65534);
#endif
  }
};

// Runs `body` as a copy of the game that may not read what it may not read: on Linux in a child
// that gave up root; the result is 0 when every check in it held.
int AsPlayer(const std::function<int()>& body) {
#ifdef _WIN32
  return body();
#else
  return RunChild([&] {
    if (geteuid() == 0) {
      CHILD_CHECK(setgroups(0, nullptr) == 0);
      CHILD_CHECK(setgid(65534) == 0);
      CHILD_CHECK(setuid(65534) == 0);
    }
    return body();
  });
#endif
}

TEST_F(HighScoreFile, KeepsEveryEntryOnDisk) {
  const std::string good = HighScoreImage(1);
  const std::string otherSaved = Placed(good, 1, 9, kOther);
  struct Case {
    const char* what;
    std::string start;     // the file before the start
    bool heldAtStart;      // another program holds the file through the start-up load
    bool heldThroughSave;  // ... and on through the save
    bool otherInBetween;   // another copy saves while the name entry runs
    int otherHoldsMs;      // another copy's save holds the lock this long when this one saves (0: none)
    std::string after;     // the file afterwards
    bool reported;         // the failed save was reported
    bool lockIsALink;      // the lock file is a link leading out of data/
  } cases[] = {
      {"a good file", good, false, false, false, 0, Placed(good, 1, 9, kMine), false, false},
      {"held at start, released before the save", good, true, false, false, 0, Placed(good, 1, 9, kMine), false, false},
      {"held through the start and the save", good, true, true, false, 0, good, true, false},
      {"a second copy saving in between", good, false, false, true, 0, Placed(otherSaved, 1, 8, kMine), false, false},
      {"two copies saving at once", good, false, false, false, 150, Placed(otherSaved, 1, 8, kMine), false, false},
      // A copy whose save stalls (a slow disk, a debugger) past what the lock once waited, 2 s.
      {"the other copy holding the lock for 2.5 s", good, false, false, false, 2500, Placed(otherSaved, 1, 8, kMine),
       false, false},
      // ... and past the whole wait (cut to 0.4 s here): this save fails and says so.
      {"the other copy holding the lock past the wait", good, false, false, false, 1200, otherSaved, true, false},
#ifndef _WIN32
      {"a lock file that is a link leading out", good, false, false, false, 0, good, true, true},
#endif
      // The damaged entries load empty and are saved so; the score then qualifies.
      {"garbage entries", Damaged(good), false, false, false, 0, Placed(Cleaned(good), 1, 9, kMine), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int code = AsPlayer([&] {
      ForgetShownMessages();  // on Windows every case runs in this one process
      std::memset(HighScoreTable, 0, sizeof HighScoreTable);
      WriteFile(kFile, c.start);
      CHILD_CHECK(StartHeadlessTable(2, 1));
      Holder holder;
      if (c.heldAtStart) {
        holder.Hold();
        CHILD_CHECK(holder.Holding());
      }
      LoadHighScores();
      if (!c.heldThroughSave) holder.Release();

      g_otherFile = c.otherInBetween ? otherSaved : "";
      HeadlessSetPresentHook([] {
        if (g_otherFile.empty()) return;
        WriteFile(kFile, g_otherFile);
        g_otherFile.clear();
      });
      std::thread other;
      int pollsWhileHeld = -1;  // the window's message polls in the lock's last 1.5 s
      if (c.otherHoldsMs > 0) {
        // The other copy has the lock and writes its table a moment later.
        DataLock* lock = LockDataFile(kHighScoreFile, 0);
        CHILD_CHECK(lock != nullptr);
        other = std::thread([lock, &otherSaved, &pollsWhileHeld, ms = c.otherHoldsMs] {
          const int early = ms > 2000 ? ms - 1500 : ms;
          std::this_thread::sleep_for(std::chrono::milliseconds(early));
          const int polls = HeadlessMessagePolls();
          std::this_thread::sleep_for(std::chrono::milliseconds(ms - early));
          if (ms > 2000) pollsWhileHeld = HeadlessMessagePolls() - polls;
          WriteFile(kFile, otherSaved);
          UnlockDataFile(lock);
        });
      }
      const uint32_t wait = HighScoreSaveWaitMs;
      if (c.otherHoldsMs > 1000) HighScoreSaveWaitMs = c.reported ? 400 : 10000;
#ifndef _WIN32
      if (c.lockIsALink) {
        unlink("data/.hscore.zbx.lock");  // the plain one earlier saves made
        CHILD_CHECK(symlink("../outside.lock", "data/.hscore.zbx.lock") == 0);
      }
#endif
      CHILD_CHECK(ScheduleEnter());
      OfferHighScore(1, kScore);
      HighScoreSaveWaitMs = wait;
      if (other.joinable()) other.join();
      // The save waiting for the lock kept taking the window's messages (a window that takes
      // none for 5 s is "not responding" on Windows): one poll a 100 ms try at least.
      if (pollsWhileHeld >= 0) CHILD_CHECK(pollsWhileHeld >= 10);
#ifndef _WIN32
      if (c.lockIsALink) CHILD_CHECK(unlink("data/.hscore.zbx.lock") == 0);
#endif
      HeadlessSetPresentHook(nullptr);
      holder.Release();
      CHILD_CHECK(c.reported ? OnlyTheFailedSaveWasReported() : HeadlessMessageBoxes().empty());
      StopHeadlessTable();
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFile("outside.lock"), "outside");
    const std::string after = ReadFile(kFile);
    EXPECT_EQ(after.size(), c.after.size());
    for (int t = 0; t < 10; ++t)
      for (int e = 0; e < 10; ++e)
        EXPECT_EQ(after.substr(200 * t + 20 * e, 20), c.after.substr(200 * t + 20 * e, 20))
            << "table " << t << " entry " << e;
  }
}

#ifdef _WIN32
TEST_F(HighScoreFile, AFileHeldForAMomentAtStartIsReadOnceItIsFree) {
  WriteFile(kFile, HighScoreImage(1));
  const std::string good = HighScoreImage(1);  // also fills the tables with it
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  Holder holder;
  holder.Hold();
  ASSERT_TRUE(holder.Holding());
  std::thread release([&] {
    Sleep(60);
    holder.Release();
  });
  LoadHighScores();
  release.join();
  EXPECT_EQ(HighScoreTable[1][9].score, 1020);
}
#endif

}  // namespace
