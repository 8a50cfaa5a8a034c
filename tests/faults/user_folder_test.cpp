// An installed game whose user folder is read-only: it plays from the installed content; a failed high score save is reported and loses nothing.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>

#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "games/tavro.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// Every entry under `dir` with its bytes.
std::string Tree(const std::string& dir) {
  std::string all;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    all += e.path().string() + "\n";
    if (e.is_regular_file()) all += ReadFile(e.path().string()) + "\n";
  }
  return all;
}

class ReadOnlyUserFolder : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteGameData();
    user_ = Root() + "/home/.local/share/tavro/data";
    installed_ = Root() + "/usr/share/games/tavro/data";
    fs::create_directories(fs::path(installed_).parent_path());
    fs::rename("data", installed_);  // no data/ in the working directory: an installed game
    table_ = HighScoreImage(1);
    WriteFile(user_ + "/hscore.zbx", table_);
    // The unprivileged user reaches everything and may write nowhere.
    for (const auto& e : fs::recursive_directory_iterator(Root()))
      fs::permissions(e.path(), e.is_directory() ? fs::perms(0755) : fs::perms(0644));
    fs::permissions(Root(), fs::perms(0755));
    fs::permissions(user_ + "/hscore.zbx", fs::perms(0444));
    fs::permissions(user_, fs::perms(0555));
    PlatformSetDataRoots(user_.c_str(), installed_.c_str());
  }
  void TearDown() override {
    PlatformSetDataRoots(nullptr, nullptr);
    fs::permissions(user_, fs::perms(0755));
    TempDataTest::TearDown();
  }
  std::string user_, installed_, table_;
};

TEST_F(ReadOnlyUserFolder, TheGamePlaysAndAFailedSaveShowsAMessage) {
  const std::string installedBefore = Tree(installed_);
  const int code = RunChild([&] {
    if (geteuid() == 0) {
      CHILD_CHECK(setgroups(0, nullptr) == 0);
      CHILD_CHECK(setgid(kNobody) == 0);
      CHILD_CHECK(setuid(kNobody) == 0);
    }
    const int probe = open((user_ + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (probe >= 0 || errno != EACCES) return 77;
    // The table comes from the user's folder; the rest from the installed content.
    FillHighScoreTable(2);
    LoadHighScores();
    uint8_t loaded[kHighScoreFileSize];
    EncodeHighScores(loaded);
    CHILD_CHECK(std::string(reinterpret_cast<const char*>(loaded), sizeof loaded) == table_);
    CHILD_CHECK(StartHeadlessTable(2, 1));
    Tavro.TavroState = NewGame;
    for (int i = 0; i < 100 && Tavro.TavroState != RevealSelect; ++i) RunTableFrame();
    CHILD_CHECK(Tavro.TavroState == RevealSelect);

    // A milestone offers the score; Enter stores the name and the save fails.
    CHILD_CHECK(PayMilestoneWithEnter());
    CHILD_CHECK(HighScoreTable[1][9].score == 5010);  // kept in memory
    CHILD_CHECK(OnlyTheFailedSaveWasReported());
    RunTableFrame();  // the game goes on
    return 0;
  });
  if (code == 77) GTEST_SKIP() << "cannot make the user folder read-only for this process";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFile(user_ + "/hscore.zbx"), table_);
  EXPECT_EQ(CountTemporaries(user_), 0);
  EXPECT_EQ(Tree(installed_), installedBefore);
}

}  // namespace
