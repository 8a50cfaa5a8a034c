// The data roots of a program that carries its content beside it: installed or portable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_roots.h"
#include "platform/platform.h"
#include "shell/data_files.h"
#include "support/temp_data.h"

namespace fs = std::filesystem;

namespace {

// Checks how a program folder that carries its own data/ decides where reads and writes go. The
// fixture builds such a folder and names a user folder without creating it. Tests pass both to
// UseProgramFolderRoots, then load and save by program name and compare the files on disk. The
// choice and the working directory outlast a call, so TearDown resets both.
class ProgramFolderRoots : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    fs::remove_all("data");
    program_ = Root() + "/Program Files/Tavro";
    user_ = Root() + "/AppData/Local/Tavro/data";
    WriteTestFile("Program Files/Tavro/data/fonts/font1.tga", "installed font");
    WriteTestFile("Program Files/Tavro/data/hscore.zbx", "installed scores");
    WriteTestFile("Program Files/Tavro/tavro.exe", "");
  }
  void TearDown() override {
    fs::current_path(Root());
    SetWorkingDataIgnored(false);
    PlatformSetDataRoots(nullptr, nullptr);
    TempDataTest::TearDown();
  }
  std::string Load(const char* name) {
    // The extra byte keeps the buffer non-empty when the size is 0; the string's length still
    // comes from what LoadWholeFile returns.
    std::vector<char> buf(FileSize(name) + 1);
    return std::string(buf.data(), LoadWholeFile(name, buf.data(), static_cast<uint32_t>(buf.size())));
  }
  std::string program_, user_;
};

// Installed (the installer's marker beside the program) it reads its content there and writes
// into the user's folder, also when started in its own folder; portable, it writes beside itself.
TEST_F(ProgramFolderRoots, AnInstalledGameWritesIntoTheUserFolder) {
  struct Case {
    bool marker;
    bool inProgramFolder;  // started with the program's folder as the working folder
  };
  for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
    SCOPED_TRACE(std::to_string(c.marker) + std::to_string(c.inProgramFolder));
    fs::current_path(Root());
    fs::remove_all(Root() + "/AppData");
    fs::remove(program_ + "/installed.txt");
    // The unmarked case leaves "new" here, which the next case would otherwise load instead of
    // "installed scores".
    WriteTestFile("Program Files/Tavro/data/hscore.zbx", "installed scores");
    if (c.marker) WriteTestFile("Program Files/Tavro/installed.txt", "");
    fs::current_path(c.inProgramFolder ? program_ : Root());
    EXPECT_EQ(UseProgramFolderRoots((program_ + "/tavro.exe").c_str(), user_.c_str()), c.marker);
    EXPECT_EQ(Load("data\\fonts\\font1.tga"), "installed font");
    EXPECT_EQ(Load("data\\hscore.zbx"), "installed scores");
    ASSERT_EQ(WriteWholeFile("data\\hscore.zbx", "new", 3), 3u);
    EXPECT_EQ(Load("data\\hscore.zbx"), "new");
    EXPECT_EQ(ReadTestFile("Program Files/Tavro/data/hscore.zbx"), c.marker ? "installed scores" : "new");
    // AppData was removed at the start of the case, so an empty result means the save left nothing
    // there.
    EXPECT_EQ(ReadTestFile("AppData/Local/Tavro/data/hscore.zbx"), c.marker ? "new" : "");
  }
}

TEST_F(ProgramFolderRoots, OnlyAFolderWithContentCountsAndBackslashesSeparate) {
  WriteTestFile("Program Files/Tavro/installed.txt", "");
  // Only the last separator is a backslash: splitting at '/' alone would give "Program Files",
  // which has no data/.
  const std::string windows = program_ + "\\tavro.exe";
  EXPECT_TRUE(UseProgramFolderRoots(windows.c_str(), user_.c_str()));
  EXPECT_TRUE(WorkingDataIgnored());
  EXPECT_EQ(fs::path(InstalledDataRoot()), fs::path(program_ + "/data"));
  // The marker and hscore.zbx stay, so data/ merely existing is not enough. The refused call must
  // also undo the roots set by the earlier one.
  fs::remove_all(program_ + "/data/fonts");
  EXPECT_FALSE(UseProgramFolderRoots(windows.c_str(), user_.c_str()));
  EXPECT_FALSE(WorkingDataIgnored());
  EXPECT_STREQ(UserDataRoot(), "");
}

}  // namespace
