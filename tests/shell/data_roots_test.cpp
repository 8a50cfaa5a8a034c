// The installed game's data roots: the user's folder over the installed content, writes, listings, confinement, where the roots are found.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data_roots.h"
#include "platform/os_files.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "support/temp_data.h"

namespace fs = std::filesystem;

namespace {

// A working directory without data/, a user's folder and an installed content folder under the
// temporary directory, fixed as the roots.
class DataRoots : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    fs::remove_all("data");
    user_ = Root() + "/home/.local/share/tavro/data";
    installed_ = Root() + "/usr/share/games/tavro/data";
    fs::create_directories(installed_);
    PlatformSetDataRoots(user_.c_str(), installed_.c_str());
  }
  void TearDown() override {
    PlatformSetDataRoots(nullptr, nullptr);
    TempDataTest::TearDown();
  }
  void User(const std::string& rel, const std::string& bytes) { WriteTestFile("home/.local/share/tavro/data/" + rel, bytes); }
  void Installed(const std::string& rel, const std::string& bytes) { WriteTestFile("usr/share/games/tavro/data/" + rel, bytes); }
  std::string UserFile(const std::string& rel) { return ReadTestFile("home/.local/share/tavro/data/" + rel); }
  std::string InstalledFile(const std::string& rel) { return ReadTestFile("usr/share/games/tavro/data/" + rel); }
  // Every entry of the installed content with its bytes, to see that nothing there changes.
  std::string InstalledTree() {
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(installed_)) {
      all += e.path().string() + "\n";
      if (e.is_regular_file()) all += ReadTestFile(fs::relative(e.path(), Root()).string()) + "\n";
    }
    return all;
  }
  std::string Load(const char* name) {
    std::vector<char> buf(FileSize(name));
    return std::string(buf.data(), LoadWholeFile(name, buf.data(), static_cast<uint32_t>(buf.size())));
  }
  std::string user_, installed_;
};

TEST_F(DataRoots, TheUserFolderIsLookedUpFirstThenTheInstalledContent) {
  Installed("fonts/font1.tga", "installed font");
  User("fonts/font1.tga", "user font");
  Installed("decks/deck01/deck.txt", "installed deck\n");
  User("Decks/DECK01/other.txt", "x");  // the folder is there, the script is not
  Installed("menu/a.tga", "a");
  User("menu/B.tga", "b");
  struct Case {
    const char* name;
    const char* content;  // "" for missing
  };
  for (const Case& c : {Case{"data\\fonts\\font1.tga", "user font"}, Case{"DATA\\DECKS\\DECK01\\DECK.TXT", "installed deck\n"},
                        Case{"data\\menu\\A.TGA", "a"}, Case{"data\\menu\\b.tga", "b"}, Case{"data\\menu\\c.tga", ""},
                        Case{"data\\decks\\deck01\\other.txt", "x"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileSize(c.name), std::strlen(c.content));
    EXPECT_EQ(Load(c.name), c.content);
  }
  // Scripts are read through streams the same way.
  DataFile* f = OpenDataFile("data\\decks\\deck01\\deck.txt", "rb");
  ASSERT_NE(f, nullptr);
  char line[64];
  ASSERT_NE(ReadLine(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "installed deck\n");
  CloseDataFile(f);
}

TEST_F(DataRoots, WritesGoToTheUserFolderWhichIsMadeOnTheFirstSave) {
  Installed("hscore.zbx", "installed table");
  Installed("sounds/themes/jazz.vag", "jazz");
  Installed("sounds/envir/rain.vag", "rain");
  const std::string before = InstalledTree();
  ASSERT_FALSE(fs::exists(Root() + "/home"));

  EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", "new table", 9), 9u);
  EXPECT_EQ(UserFile("hscore.zbx"), "new table");
  EXPECT_EQ(Load("data\\hscore.zbx"), "new table");  // the user's copy shadows the installed one
  EXPECT_EQ(CopyDataFile("data\\sounds\\themes\\jazz.vag", "data\\sounds\\themes\\theme.zbx"), 1);
  EXPECT_EQ(UserFile("sounds/themes/theme.zbx"), "jazz");
  // Folders the user already has are matched without regard to case.
  fs::create_directories(user_ + "/SOUNDS/Envir");
  fs::remove_all(user_ + "/sounds");
  EXPECT_EQ(CopyDataFile("data\\sounds\\envir\\rain.vag", "data\\sounds\\envir\\envir.zbx"), 1);
  EXPECT_EQ(UserFile("SOUNDS/Envir/envir.zbx"), "rain");
  EXPECT_FALSE(fs::exists(user_ + "/sounds"));

  EXPECT_EQ(InstalledTree(), before);
  // The folders made for the user are private, as the XDG rules ask.
  struct stat st;
  ASSERT_EQ(stat((Root() + "/home/.local").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(user_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DataRoots, ListingsAreTheUnionOfBothFolders) {
  for (const char* d : {"deck01", "deck02", "deck03", "deck04"}) Installed(std::string("decks/") + d + "/deck.txt", "i");
  for (const char* d : {"deck01", "DECK03", "deck05"}) User(std::string("decks/") + d + "/deck.txt", "u");
  Installed("sounds/themes/jazz.vag", "j");
  User("sounds/themes/mine.vag", "m");
  Installed("sounds/themes/lounge.wav", "l");
  ASSERT_EQ(ListFiles("data\\decks\\deck*"), 5);
  const std::vector<std::string> want = {"DECK03", "deck01", "deck02", "deck04", "deck05"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(NameList.names[i], want[static_cast<size_t>(i)]);
  // The track list as the options panel builds it.
  ASSERT_EQ(ListFiles("data\\sounds\\themes\\*.wav"), 1);
  ASSERT_EQ(AppendFiles("data\\sounds\\themes\\*.vag", NameList.count), 3);
  EXPECT_STREQ(NameList.names[1], "jazz.vag");
  EXPECT_STREQ(NameList.names[2], "mine.vag");

  // 100 names in each folder, 50 of them in both: the first 128 of the 150, in order.
  char name[16];
  for (int i = 0; i < 150; ++i) {
    std::snprintf(name, sizeof name, "many/t%03d.vag", i);
    if (i < 100) Installed(name, "");
    if (i >= 50) User(name, "");
  }
  char slots[kNameListSlots][kNameLength];
  ASSERT_EQ(FindFiles("data\\many\\*.vag", slots, kNameListSlots), kNameListSlots);
  for (int i = 0; i < kNameListSlots; ++i) {
    std::snprintf(name, sizeof name, "t%03d.vag", i);
    ASSERT_STREQ(slots[i], name);
  }
  // A folder only the installed content has lists as before.
  EXPECT_EQ(FindFiles("data\\decks\\deck02\\*", slots, kNameListSlots), 1);
}

TEST_F(DataRoots, AWorkingDirectoryWithDataUsesThatFolderAlone) {
  WriteTestFile("data/here.txt", "here");
  User("here.txt", "user");
  User("user.txt", "user");
  Installed("installed.txt", "installed");
  EXPECT_EQ(Load("data\\here.txt"), "here");
  EXPECT_EQ(FileSize("data\\user.txt"), 0u);
  EXPECT_EQ(FileSize("data\\installed.txt"), 0u);
  EXPECT_EQ(ListFiles("data\\*.txt"), 1);
  EXPECT_EQ(WriteWholeFile("data\\new.txt", "n", 1), 1u);
  EXPECT_EQ(ReadTestFile("data/new.txt"), "n");
  EXPECT_FALSE(fs::exists(user_ + "/new.txt"));
  // Missing folders are not made there.
  EXPECT_EQ(WriteWholeFile("data\\sub\\new.txt", "n", 1), 0u);
  EXPECT_FALSE(fs::exists(Root() + "/data/sub"));
}

TEST_F(DataRoots, BothRootsAreConfinedOnDisk) {
  WriteTestFile("outside.txt", "secret");
  fs::create_directories(Root() + "/elsewhere");
  User("in.txt", "in");
  fs::create_symlink(Root() + "/outside.txt", user_ + "/userlink.txt");
  fs::create_symlink(Root() + "/outside.txt", installed_ + "/installedlink.txt");
  fs::create_symlink(Root() + "/elsewhere", user_ + "/sounds");
  fs::create_symlink(user_ + "/in.txt", user_ + "/inside.txt");
  for (const char* name : {"data\\userlink.txt", "data\\installedlink.txt", "data\\..\\outside.txt", "data\\sounds\\x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileSize(name), 0u);
  }
  EXPECT_EQ(Load("data\\inside.txt"), "in");  // a link that stays inside is followed
  // Writes neither follow a link out nor make folders through one.
  EXPECT_EQ(WriteWholeFile("data\\userlink.txt", "w", 1), 0u);
  EXPECT_EQ(WriteWholeFile("data\\sounds\\themes\\theme.zbx", "w", 1), 0u);
  EXPECT_EQ(ReadTestFile("outside.txt"), "secret");
  EXPECT_TRUE(fs::is_empty(Root() + "/elsewhere"));
  EXPECT_EQ(ListFiles("data\\*.txt"), 2);  // in.txt and inside.txt; the links out are missing
}

TEST_F(DataRoots, AUserFolderThatCannotBeMadeFailsTheSaveAndLosesNothing) {
  Installed("hscore.zbx", "installed table");
  Installed("sounds/themes/jazz.vag", "jazz");
  WriteTestFile("home/.local", "a file where the folder should be");
  const std::string before = InstalledTree();
  EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", "new", 3), 0u);
  EXPECT_EQ(CopyDataFile("data\\sounds\\themes\\jazz.vag", "data\\sounds\\themes\\theme.zbx"), 0);
  EXPECT_EQ(Load("data\\hscore.zbx"), "installed table");
  EXPECT_EQ(InstalledTree(), before);
  EXPECT_EQ(ReadTestFile("home/.local"), "a file where the folder should be");
  // With no user folder at all the installed content still reads, and writes fail.
  PlatformSetDataRoots("", installed_.c_str());
  EXPECT_EQ(Load("data\\hscore.zbx"), "installed table");
  EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", "new", 3), 0u);
  EXPECT_EQ(InstalledTree(), before);
}

TEST_F(DataRoots, TheUserFolderFollowsTheXdgRules) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* folder;  // "" for none
  };
  for (const Case& c : {Case{"/x/share", "/h", "/x/share/tavro/data"}, Case{"/x/share/", "/h", "/x/share/tavro/data"},
                        Case{"", "/h", "/h/.local/share/tavro/data"}, Case{"rel/share", "/h", "/h/.local/share/tavro/data"},
                        Case{nullptr, "/h/", "/h/.local/share/tavro/data"}, Case{nullptr, nullptr, ""},
                        Case{"", "", ""}, Case{"rel", "relhome", ""}}) {
    SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    char out[kOsPathCapacity];
    EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home, out, sizeof out), c.folder[0] != '\0');
    EXPECT_STREQ(out, c.folder);
  }
  // The environment is read when the roots are not fixed.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", (Root() + "/xdg").c_str(), 1);
  PlatformSetDataRoots(nullptr, installed_.c_str());
  EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", "x", 1), 1u);
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ReadTestFile("xdg/tavro/data/hscore.zbx"), "x");
}

TEST_F(DataRoots, TheInstalledContentIsFoundBesideTheProgramThenAtItsPrefix) {
  WriteTestFile("opt/bin/tavro", "program");
  fs::create_directories(Root() + "/opt/share/games/tavro/data");
  fs::create_directories(Root() + "/prefix/data");
  WriteTestFile("notafolder", "x");
  const std::string program = Root() + "/opt/bin/tavro", elsewhere = Root() + "/moved/tavro";
  const std::string fallback = Root() + "/prefix/data", file = Root() + "/notafolder";
  const std::string beside = fs::canonical(Root() + "/opt/share/games/tavro/data").string();
  struct Case {
    const char* program;
    const char* fallback;
    std::string folder;
  };
  for (const Case& c : {Case{program.c_str(), fallback.c_str(), beside}, Case{elsewhere.c_str(), fallback.c_str(), fs::canonical(fallback).string()},
                        Case{elsewhere.c_str(), file.c_str(), ""}, Case{elsewhere.c_str(), "", ""},
                        Case{"tavro", fallback.c_str(), fs::canonical(fallback).string()}}) {
    SCOPED_TRACE(std::string(c.program) + " " + c.fallback);
    char out[kOsPathCapacity];
    EXPECT_EQ(InstalledDataFolder(c.program, "../share/games/tavro/data", c.fallback, out, sizeof out), !c.folder.empty());
    EXPECT_EQ(out, c.folder);
  }
  // The running program's own path comes from the OS.
  char self[kOsPathCapacity];
  ASSERT_TRUE(OsProgramPath(self, sizeof self));
  EXPECT_EQ(fs::path(self).filename(), "test_shell");
  EXPECT_TRUE(fs::is_regular_file(self));
}


// A working directory's data/ is the data root only when it holds the game's content (a first
// font or the font lookup), or when no other root does.
TEST_F(DataRoots, AWorkingDataFolderWithoutContentGivesWayToInstalledContent) {
  struct Case {
    const char* working;    // the content mark in the working data/, "" for none
    const char* installed;  // the content mark in the installed content, "" for none
    const char* read;       // what data\x.txt reads
  };
  const Case cases[] = {
      {"", "fonts/font1.tga", "installed"},           // a stray data/ beside installed content
      {"FONTS/Font1.TGA", "fonts/font1.tga", "here"},  // real content in the working folder, any case
      {"fonts/fontlook.bin", "fonts/font1.tga", "here"},
      {"fonts/font1.tgc", "", "here"},
      {"", "", "here"},                                // no content anywhere: the working folder, as before
      {"fonts/font1.tga/", "fonts/font1.tga", "installed"},  // a folder is no mark
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.working) + " | " + c.installed);
    fs::remove_all("data");
    fs::remove_all(installed_);
    fs::remove_all(Root() + "/home");
    fs::create_directories(installed_);
    WriteTestFile("data/x.txt", "here");
    Installed("x.txt", "installed");
    if (c.working[0]) {
      const std::string mark = std::string("data/") + c.working;
      if (mark.back() == '/') fs::create_directories(mark);
      else WriteTestFile(mark, "f");
    }
    if (c.installed[0]) Installed(c.installed, "f");
    EXPECT_EQ(Load("data\\x.txt"), c.read);
    // Writes go where reads come from: the working folder, or the user's folder.
    EXPECT_EQ(WriteWholeFile("data\\new.txt", "n", 1), 1u);
    const bool here = std::string(c.read) == "here";
    EXPECT_EQ(fs::exists("data/new.txt"), here);
    EXPECT_EQ(fs::exists(user_ + "/new.txt"), !here);
    char missing[2048];
    EXPECT_EQ(PlatformMissingContent(missing, sizeof missing), !c.working[0] && !c.installed[0]);
  }
}

TEST_F(DataRoots, WithoutContentAnywhereTheFoldersLookedInAreNamed) {
  WriteTestFile("data/x.txt", "stray");
  User("hscore.zbx", "s");
  char text[2048];
  ASSERT_TRUE(PlatformMissingContent(text, sizeof text));
  const std::string t = text;
  const std::string here = fs::canonical(Root()).string() + "/data";
  EXPECT_NE(t.find("not found"), std::string::npos) << t;
  EXPECT_NE(t.find(here), std::string::npos) << t;
  EXPECT_NE(t.find(user_), std::string::npos) << t;
  EXPECT_NE(t.find(fs::canonical(installed_).string()), std::string::npos) << t;
  EXPECT_NE(t.find("Run the set-up"), std::string::npos) << t;
  Installed("fonts/font1.tga", "f");
  EXPECT_FALSE(PlatformMissingContent(text, sizeof text));
}

// The path on disk of a program name: a found file where it lies, a missing one where it would be.
TEST_F(DataRoots, DiskPathsNameTheRootAFileLiesIn) {
  Installed("fonts/font1.tga", "f");
  Installed("sounds/a.vag", "installed");
  User("sounds/b.vag", "user");
  const std::string user = user_, installed = fs::canonical(installed_).string();
  struct Case {
    const char* name;
    std::string disk;
  };
  const Case cases[] = {
      {"data\\SOUNDS\\A.VAG", installed + "/sounds/a.vag"},
      {"data\\sounds\\b.vag", fs::canonical(user_).string() + "/sounds/b.vag"},
      {"data\\sounds\\c.vag", fs::canonical(user_).string() + "/sounds/c.vag"},  // missing: where a write goes
      {"data\\decks\\deck01\\deck.txt", fs::canonical(user_).string() + "/decks/deck01/deck.txt"},
  };
  for (const Case& c : cases) {
    char disk[4096];
    ASSERT_TRUE(PlatformDiskPath(c.name, disk, sizeof disk)) << c.name;
    EXPECT_EQ(std::string(disk), c.disk) << c.name;
  }
  // The working folder's own data/ gives absolute paths too.
  fs::create_directories("data/fonts");
  WriteTestFile("data/fonts/font1.tga", "f");
  char disk[4096];
  ASSERT_TRUE(PlatformDiskPath("data\\Fonts\\missing.tga", disk, sizeof disk));
  EXPECT_EQ(std::string(disk), fs::canonical(Root()).string() + "/data/fonts/missing.tga");
}

// Sets an environment variable (null: unsets it) for the life of the object.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (old) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Environment() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// A user folder that cannot be used: what a write tried is named, never the installed copy the
// name was read from; without any folder, why.
TEST_F(DataRoots, AWriteThatCannotBeMadeNamesTheFolderItTriedOrWhyThereIsNone) {
  Installed("fonts/font1.tga", "f");
  Installed("sounds/envir/envir.zbx", "the installed working copy");
  WriteTestFile("afile", "not a folder");
  const std::string file = Root() + "/afile", home = Root() + "/home2", tooLong = "/" + std::string(4200, 'a');
  struct Case {
    const char* what;
    const char* xdg;
    const char* home;
    std::string user;    // the folder tried, "" for none
    const char* reason;  // why there is none
  } cases[] = {
      {"XDG_DATA_HOME a file", file.c_str(), home.c_str(), file + "/tavro/data", ""},
      {"HOME unset", nullptr, nullptr, "", "HOME is not set"},
      {"HOME empty", nullptr, "", "", "HOME is empty"},
      {"HOME relative", nullptr, "home", "", "HOME is not an absolute path"},
      {"XDG_DATA_HOME over 4 KB", tooLong.c_str(), home.c_str(), "", "XDG_DATA_HOME is too long for a path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Environment xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    PlatformSetDataRoots(nullptr, installed_.c_str());
    EXPECT_EQ(WriteWholeFile("data\\sounds\\envir\\envir.zbx", "new", 3), 0u);
    char out[kOsPathCapacity + 64];
    EXPECT_EQ(PlatformWritePath("data\\sounds\\envir\\envir.zbx", out, sizeof out), !c.user.empty());
    EXPECT_EQ(std::string(out), c.user.empty() ? c.reason : c.user + "/sounds/envir/envir.zbx");
    // A message about a save names the file where the save went, or why it could not.
    ForgetShownMessages();
    testing::internal::CaptureStderr();
    ShowMessage("High Scores Not Saved To %s..", "data\\hscore.zbx");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "High Scores Not Saved To data\\hscore.zbx..\n  data\\hscore.zbx " +
                  (c.user.empty() ? std::string("has no place on disk: ") + c.reason
                                  : "is " + c.user + "/hscore.zbx on disk") +
                  "\n");
  }
  PlatformSetDataRoots(user_.c_str(), installed_.c_str());
  EXPECT_EQ(InstalledFile("sounds/envir/envir.zbx"), "the installed working copy");
}

}  // namespace
