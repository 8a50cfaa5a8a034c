// Saves on Windows: a high score file marked read-only, a file another program holds open, stale temporaries.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "platform/headless/headless.h"
#include "shell/data_files.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace {

namespace fs = std::filesystem;

// Holds a file open the way a virus scanner or an indexer does: reading, and sharing neither
// writes nor deletes, so that it cannot be replaced while held. Windows applies share modes to
// every open handle alike, whichever process holds it.
class Holder {
 public:
  explicit Holder(const char* path)
      : handle_(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~Holder() { Release(); }
  bool Holding() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (Holding()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// The name entry of a qualifying score, then its save; the boxes it showed.
std::vector<std::string> OfferAndSave() {
  FillHighScoreTable(2);
  if (!ScheduleEnter()) return {"script refused"};
  OfferHighScore(3, 99999);
  return HeadlessMessageBoxes();
}

class WindowsSaves : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteGameData();
    old_ = HighScoreImage(1);
    WriteFile("data/hscore.zbx", old_);
    ASSERT_TRUE(StartHeadlessTable(2, 1));
  }
  void TearDown() override {
    StopHeadlessTable();
    SetFileAttributesA("data\\hscore.zbx", FILE_ATTRIBUTE_NORMAL);
    TempDataTest::TearDown();
  }
  std::string old_;
};

TEST_F(WindowsSaves, AReadOnlyHighScoreFileIsNotReplacedAndTheSaveIsReported) {
  ASSERT_TRUE(SetFileAttributesA("data\\hscore.zbx", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(OfferAndSave(), std::vector<std::string>{kHighScoresNotSaved});
  EXPECT_EQ(HighScoreTable[3][9].score, 99999);  // kept in memory
  EXPECT_EQ(ReadFile("data/hscore.zbx"), old_);
  EXPECT_EQ(GetFileAttributesA("data\\hscore.zbx") & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
  EXPECT_EQ(CountTemporaries("data"), 0);
}

TEST_F(WindowsSaves, AFileHeldOpenForAMomentIsReplacedOnceItIsFree) {
  Holder scanner("data\\hscore.zbx");
  ASSERT_TRUE(scanner.Holding());
  std::thread release([&] {
    Sleep(40);  // the first attempts find it held
    scanner.Release();
  });
  const std::string next = HighScoreImage(3);
  const uint32_t written = WriteWholeFile("data\\hscore.zbx", next.data(), static_cast<uint32_t>(next.size()));
  release.join();
  EXPECT_EQ(written, next.size());
  EXPECT_EQ(ReadFile("data/hscore.zbx"), next);
  EXPECT_EQ(CountTemporaries("data"), 0);
}

TEST_F(WindowsSaves, AFileHeldOpenThroughTheSaveStaysWholeAndTheSaveIsReported) {
  Holder scanner("data\\hscore.zbx");
  ASSERT_TRUE(scanner.Holding());
  EXPECT_EQ(OfferAndSave(), std::vector<std::string>{kHighScoresNotSaved});
  EXPECT_EQ(HighScoreTable[3][9].score, 99999);
  scanner.Release();
  EXPECT_EQ(ReadFile("data/hscore.zbx"), old_);
  EXPECT_EQ(CountTemporaries("data"), 0);
}

// The id of a process that has just ended.
DWORD EndedProcessId() {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  wchar_t command[] = L"cmd.exe /c exit 0";
  if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
    return 0;
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return pi.dwProcessId;
}

// Dates the file at `path` (made and last written) a day before this process was created.
bool DateBeforeThisProcess(const std::string& path) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return false;
  ULARGE_INTEGER t;
  t.LowPart = created.dwLowDateTime;
  t.HighPart = created.dwHighDateTime;
  t.QuadPart -= 864000000000ull;  // a day in 100 ns units
  const FILETIME before{t.LowPart, t.HighPart};
  HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = SetFileTime(h, &before, &before, &before) != 0;
  CloseHandle(h);
  return ok;
}

TEST_F(WindowsSaves, AWriteRemovesTemporariesOfEndedProcessesWhetherOrNotItSucceeds) {
  const DWORD ended = EndedProcessId();
  ASSERT_NE(ended, 0u);
  const std::string own = "data/.tavro-write-" + std::to_string(GetCurrentProcessId());
  // Its process has ended, or it has this process's id (Wine gives the game the same id at every
  // start) but was made before this process: a killed run's.
  const std::string stale[] = {"data/.tavro-write-" + std::to_string(ended) + "-4", own + "-5"};
  const std::string kept = own + "-9";  // made by this process, which runs
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "the save fails" : "the save succeeds");
    for (const std::string& s : stale) WriteFile(s, "old");
    ASSERT_TRUE(DateBeforeThisProcess(stale[1]));
    WriteFile(kept, "keep");
    Holder scanner("data\\hscore.zbx");
    if (!held) scanner.Release();
    const std::string next = HighScoreImage(3);
    EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", next.data(), static_cast<uint32_t>(next.size())),
              held ? 0u : next.size());
    for (const std::string& s : stale) EXPECT_FALSE(fs::exists(s)) << s;
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(CountTemporaries("data"), 1);
  }
}

// A music working copy another program holds: the chosen track plays from its own file and
// the held copy stays as it was.
TEST_F(WindowsSaves, AHeldWorkingCopyLeavesTheChosenTrackPlayingFromItsOwnFile) {
  const TrackFiles tracks = WriteTracks();
  SoundInit();
  ASSERT_EQ(SoundInitialised, 1);
  Holder player("data\\sounds\\themes\\theme.zbx");
  ASSERT_TRUE(player.Holding());
  PlayMusicTrack("big.vag");
  EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Playing);
  EXPECT_EQ(SoundStreams[0].total, tracks.big.size() - kKvagHeaderSize);
  player.Release();
  EXPECT_EQ(ReadFile("data/sounds/themes/theme.zbx"), tracks.small);
  SoundShutdown();
}

}  // namespace
