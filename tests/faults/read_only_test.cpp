// A read-only data folder or high score file: the program starts and plays; a save that fails is reported and changes nothing.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "app/wiring.h"
#include "platform/data_roots.h"
#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "games/poker_hands.h"
#include "games/tavro.h"
#include "frontend/options.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/input.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// Sets every folder under data to r-x and every file to r--; `writable` puts back rwx / rw-.
void SetDataMode(bool writable) {
  const auto dirMode = writable ? fs::perms(0755) : fs::perms(0555);
  const auto fileMode = writable ? fs::perms(0644) : fs::perms(0444);
  for (const auto& e : fs::recursive_directory_iterator("data"))
    fs::permissions(e.path(), e.is_directory() ? dirMode : fileMode);
  fs::permissions("data", dirMode);
}

// In a child: gives up root (which writes through any mode) for an unprivileged user, then
// checks that data really refuses a new file. 0 when it does.
int LoseWriteAccess() {
  if (geteuid() == 0) {
    CHILD_CHECK(setgroups(0, nullptr) == 0);
    CHILD_CHECK(setgid(kNobody) == 0);
    CHILD_CHECK(setuid(kNobody) == 0);
  }
  const int fd = open("data/probe", O_WRONLY | O_CREAT | O_EXCL, 0644);
  CHILD_CHECK(fd < 0 && errno == EACCES);
  return 0;
}

int CellX(int cell) { return 60 + 93 * (cell % 5); }
int CellY(int cell) { return 60 + 110 * (cell / 5); }

void Click(int x, int y) {
  HeadlessPushMessage(PlatformMessage{MessageKind::MouseMove, x, y, MouseState.latestButtons, 0});
  HeadlessPushMessage(PlatformMessage{MessageKind::LeftDown, 0, 0, 0, 0});
  PumpMessages();
  RunTableFrame();
  HeadlessPushMessage(PlatformMessage{MessageKind::LeftUp, 0, 0, 0, 0});
  PumpMessages();
  RunTableFrame();
}

class ReadOnlyData : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteGameData();
    tracks_ = WriteTracks();
    WriteFile("data/hscore.zbx", HighScoreImage(1));
    fs::remove("data/expected.zbx");
    // The unprivileged user must reach the folder; it may not write in it.
    fs::permissions(Root(), fs::perms(0755));
    SetDataMode(false);
  }
  void TearDown() override {
    SetDataMode(true);
    TempDataTest::TearDown();
  }
  TrackFiles tracks_;
};

TEST_F(ReadOnlyData, TheGamePlaysAndAFailedSaveShowsAMessage) {
  const int code = RunChild([&] {
    if (LoseWriteAccess() != 0) return 77;
    CHILD_CHECK(StartHeadlessTable(2, 1));
    SoundInit();
    CHILD_CHECK(SoundInitialised == 1);
    // A track change cannot write the working copy: the chosen track plays from its own file,
    // with no box (one line on stderr names the folder).
    PlayMusicTrack("big.vag");
    CHILD_CHECK(SoundStreams[0].activity == StreamActivity::Playing);
    CHILD_CHECK(SoundStreams[0].total == tracks_.big.size() - kKvagHeaderSize);
    CHILD_CHECK(HeadlessMessageBoxes().empty());

    // One hand: reveal two cards, DEAL, pick five, DEAL, the result shows.
    Tavro.TavroState = NewGame;
    Tavro.RiskLevel = 10;
    for (int i = 0; i < 100 && Tavro.TavroState != RevealSelect; ++i) RunTableFrame();
    CHILD_CHECK(Tavro.TavroState == RevealSelect);
    Click(CellX(0), CellY(0));
    Click(CellX(1), CellY(1));
    Click(250, 570);
    CHILD_CHECK(Tavro.TavroState == HandSelect);
    for (int c : {0, 1, 2, 3, 4}) Click(CellX(c), CellY(c));
    Click(250, 570);
    CHILD_CHECK(Tavro.TavroState == ShowResult);

    // A milestone offers the score; Enter stores the name and the save fails.
    CHILD_CHECK(PayMilestoneWithEnter());
    CHILD_CHECK(HighScoreTable[1][9].score == 5010);
    CHILD_CHECK(OnlyTheFailedSaveWasReported());
    // The game goes on after the message.
    RunTableFrame();
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "cannot make the data folder read-only for this process";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile("data/hscore.zbx"), HighScoreImage(1));
  EXPECT_EQ(ReadFile("data/sounds/themes/theme.zbx"), tracks_.small);
}

// A high score file without write permission, in a folder the program may write: the save
// fails with the message and leaves the file as it was, also for a superuser.
class ReadOnlyFile : public TempDataTest {};

TEST_F(ReadOnlyFile, AHighScoreFileIsNotReplacedAndTheSaveIsReported) {
  WriteGameData();
  const std::string old = HighScoreImage(1);
  WriteFile("data/hscore.zbx", old);
  fs::permissions("data/hscore.zbx", fs::perms(0444));
  const int code = RunChild([] {
    CHILD_CHECK(StartHeadlessTable(2, 1));
    CHILD_CHECK(ScheduleEnter());
    FillHighScoreTable(2);
    OfferHighScore(3, 99999);  // qualifies: the name entry runs, then the save
    CHILD_CHECK(OnlyTheFailedSaveWasReported());
    CHILD_CHECK(HighScoreTable[3][9].score == 99999);  // kept in memory
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile("data/hscore.zbx"), old);
  EXPECT_EQ(fs::status("data/hscore.zbx").permissions(), fs::perms(0444));
  EXPECT_EQ(CountTemporaries("data"), 0);
  fs::permissions("data/hscore.zbx", fs::perms(0644));
}

// The exit path prints the game's state, so that the test sees how far the session played.
void (*g_soundShutdown)();
void PrintStateAtExit() {
  std::fprintf(stderr, "STATE %d FRAMES %d\n", Tavro.TavroState, HeadlessFrameCount());
  if (g_soundShutdown) g_soundShutdown();
}

// Runs the whole program on session.txt as a user who cannot write in data.
[[noreturn]] void RunProgramWithoutWriteAccess() {
  if (LoseWriteAccess() != 0) std::_Exit(2);
  HeadlessReset();
  QuitRequest = 0;
  InstallAppHooks();
  g_soundShutdown = Hooks.soundShutdown;
  Hooks.soundShutdown = PrintStateAtExit;
  char a0[] = "tavro-headless", a1[] = "session.txt", a2[] = "-G1";
  char* argv[] = {a0, a1, a2, nullptr};
  TavroMain(3, argv);
  std::_Exit(3);
}

TEST_F(ReadOnlyData, TheProgramStartsPlaysAndExits) {
  if (RunChild(LoseWriteAccess) != 0) GTEST_SKIP() << "cannot make the data folder read-only for this process";
  SetDataMode(true);
  WriteFile("session.txt",
            // Escape closes the first panel; the hand deals; select a card, DEAL, close the window.
            "@frame 3 key 27 down\n@frame 4 key 27 up\n"
            "@frame 60 move 60 60\n@frame 61 ldown\n@frame 62 lup\n"
            "@frame 64 move 250 570\n@frame 65 ldown\n@frame 66 lup\n@frame 90 close\n");
  SetDataMode(false);
  EXPECT_EXIT(RunProgramWithoutWriteAccess(),
      ::testing::ExitedWithCode(1), "STATE 4 FRAMES 9[0-9]\n");  // DEAL took the hand to the pick
  EXPECT_EQ(ReadFile("data/hscore.zbx"), HighScoreImage(1));
}

// A program folder whose data cannot be written counts as installed: its content is read
// there and every write goes to the user's folder (as under Program Files on Windows).
TEST_F(ReadOnlyData, AProgramFolderThatCannotBeWrittenWritesIntoTheUserFolder) {
  fs::create_directories("user");
  fs::permissions("user", fs::perms(0777));
  const std::string program = Root() + "/tavro.exe", user = Root() + "/user/Tavro/data";
  const int code = RunChild([&] {
    if (LoseWriteAccess() != 0) return 77;
    CHILD_CHECK(UseProgramFolderRoots(program.c_str(), user.c_str()));
    CHILD_CHECK(FileSize("data\\fonts\\font1.tga") != 0);
    CHILD_CHECK(WriteWholeFile("data\\hscore.zbx", "new", 3) == 3);
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "cannot make the data folder read-only for this process";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile("data/hscore.zbx"), HighScoreImage(1));
  EXPECT_EQ(ReadFile("user/Tavro/data/hscore.zbx"), "new");
}

}  // namespace
