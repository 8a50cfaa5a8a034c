// Data files: sizes and reads, line streams, atomic writes, listings, case-insensitive and confined names.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/data_files.h"
#include "support/temp_data.h"

namespace {

class DataFiles : public TempDataTest {};

TEST_F(DataFiles, MissingAndEmptyLookAlike) {
  WriteTestFile("data/empty.bin", "");
  WriteTestFile("data/ten.bin", "0123456789");
  EXPECT_EQ(FileSize("data\\missing.bin"), 0u);
  EXPECT_EQ(FileSize("data\\empty.bin"), 0u);
  EXPECT_EQ(FileSize("data\\ten.bin"), 10u);
  EXPECT_EQ(FileSize("data"), 0u);  // a folder is not a file

  char buf[16];
  std::memset(buf, 'z', sizeof buf);
  EXPECT_EQ(LoadWholeFile("data\\missing.bin", buf, sizeof buf), 0u);
  EXPECT_EQ(buf[0], 'z');  // untouched
  EXPECT_EQ(ReadFileStart("data\\ten.bin", buf, 16), 0);  // short file
  EXPECT_EQ(ReadFileStart("data\\ten.bin", buf, 10), 1);
  EXPECT_EQ(LoadWholeFile("data\\ten.bin", buf, 4), 4u);  // never past the capacity
  EXPECT_EQ(buf[4], '4');                                  // from the ReadFileStart above
  EXPECT_EQ(LoadWholeFile("data\\ten.bin", buf, sizeof buf), 10u);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
}

TEST_F(DataFiles, NamesMatchAnyCase) {
  WriteTestFile("data/Decks/deck01/face.tgc", "abc");
  EXPECT_EQ(FileSize("DATA\\DECKS\\DECK01\\FACE.TGC"), 3u);
  EXPECT_EQ(FileSize("data/decks/Deck01/Face.tgc"), 3u);
  // A created file takes the name as given inside the folder that matched.
  EXPECT_EQ(WriteWholeFile("data\\DECKS\\New.Bin", "xy", 2), 2u);
  EXPECT_EQ(ReadTestFile("data/Decks/New.Bin"), "xy");
  // Writing again finds the existing entry, whatever case the name now has.
  EXPECT_EQ(WriteWholeFile("data\\decks\\new.bin", "z", 1), 1u);
  EXPECT_EQ(ReadTestFile("data/Decks/New.Bin"), "z");
  // One entry, still under its first name (on a case-insensitive file system too).
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Root() + "/data/Decks"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"New.Bin", "deck01"}));
}

TEST_F(DataFiles, NamesOutsideDataAreRefused) {
  WriteTestFile("outside.txt", "secret");
  WriteTestFile("other/secret.txt", "secret");  // a folder beside data/
  WriteTestFile("data/in.txt", "ok");
  const std::string abs = Root() + "/data/in.txt";
  const std::string longName = "data\\" + std::string(251, 'a');
  for (const char* name : {"outside.txt", "data\\..\\outside.txt", "..\\outside.txt", "\\data\\in.txt",
                           "C:data\\in.txt", abs.c_str(), "", "data\\sub\\..\\..\\outside.txt", longName.c_str(),
                           "other\\secret.txt"}) {
    SCOPED_TRACE(name);
    char buf[8];
    EXPECT_EQ(FileSize(name), 0u);
    EXPECT_EQ(LoadWholeFile(name, buf, sizeof buf), 0u);
    EXPECT_EQ(OpenDataFile(name, "rb"), nullptr);
    EXPECT_EQ(WriteWholeFile(name, "x", 1), 0u);
  }
  EXPECT_EQ(ReadTestFile("outside.txt"), "secret");
  EXPECT_EQ(ReadTestFile("other/secret.txt"), "secret");
  EXPECT_EQ(FileSize("data\\sub\\..\\in.txt"), 2u);  // ".." is resolved by name
  EXPECT_EQ(FileSize(".\\data\\.\\in.txt"), 2u);
  // 255 characters is the longest name accepted.
  const std::string maxName = "data\\" + std::string(250, 'b');
  EXPECT_EQ(WriteWholeFile(maxName.c_str(), "q", 1), 1u);
}

// Links are followed, and what a name leads to must lie inside data/ on disk.
TEST_F(DataFiles, LinksOutOfDataAreMissing) {
  namespace fs = std::filesystem;
  WriteTestFile("outside/secret.txt", "secret");
  WriteTestFile("outside/dir/x.tga", "xx");
  WriteTestFile("data/sub/real.txt", "inside");
  WriteTestFile("data-x/secret.txt", "sibling");  // a folder whose name begins with the root's
  const std::pair<std::string, const char*> links[] = {
      {"../outside/secret.txt", "data/out.txt"},
      {Root() + "/outside/secret.txt", "data/abs.txt"},
      {"../outside/dir", "data/outdir"},
      {"../outside/new.txt", "data/dangling.txt"},
      {"sub/real.txt", "data/in.txt"},
      {"sub", "data/indir"},
      {"../data/sub/real.txt", "data/round.txt"},  // leaves data/ by name, comes back
      {"../data-x/secret.txt", "data/sibling.txt"},
      {"../data-x", "data/sibdir"},
  };
  for (const auto& [target, link] : links)
    if (!MakeSymlink(target, link)) GTEST_SKIP() << "this system makes no symbolic links";

  for (const char* name :
       {"data\\out.txt", "data\\ABS.TXT", "data\\outdir\\x.tga", "data\\dangling.txt", "data\\sibling.txt",
        "data\\sibdir\\secret.txt"}) {
    SCOPED_TRACE(name);
    char buf[8];
    EXPECT_EQ(FileSize(name), 0u);
    EXPECT_EQ(LoadWholeFile(name, buf, sizeof buf), 0u);
    EXPECT_EQ(ReadFileStart(name, buf, 1), 0);
    EXPECT_EQ(OpenDataFile(name, "rb"), nullptr);
    EXPECT_EQ(CopyDataFile(name, "data\\copy.txt"), 0);  // a shared location copying out its links
    EXPECT_EQ(WriteWholeFile(name, "x", 1), 0u);
    EXPECT_EQ(CopyDataFile("data\\sub\\real.txt", name), 0);
  }
  EXPECT_EQ(WriteWholeFile("data\\outdir\\new.bin", "x", 1), 0u);
  EXPECT_EQ(CopyDataFile("data\\sub\\real.txt", "data\\outdir\\new.bin"), 0);
  EXPECT_EQ(ListFiles("data\\outdir\\*"), 0);
  EXPECT_EQ(ReadTestFile("outside/secret.txt"), "secret");
  EXPECT_EQ(ReadTestFile("data-x/secret.txt"), "sibling");
  EXPECT_EQ(ReadTestFile("outside/dir/x.tga"), "xx");
  EXPECT_FALSE(fs::exists(Root() + "/outside/dir/new.bin"));
  EXPECT_FALSE(fs::exists(Root() + "/outside/new.txt"));
  EXPECT_FALSE(fs::exists(Root() + "/data/copy.txt"));
  EXPECT_TRUE(fs::is_symlink(Root() + "/data/out.txt"));

  // Links that stay inside keep working; a write through one replaces what it leads to.
  EXPECT_EQ(FileSize("data\\IN.TXT"), 6u);
  EXPECT_EQ(FileSize("data\\round.txt"), 6u);
  EXPECT_EQ(FileSize("data\\indir\\Real.txt"), 6u);
  EXPECT_EQ(WriteWholeFile("data\\in.txt", "new", 3), 3u);
  EXPECT_TRUE(fs::is_symlink(Root() + "/data/in.txt"));
  EXPECT_EQ(ReadTestFile("data/sub/real.txt"), "new");
  EXPECT_EQ(CopyDataFile("data\\indir\\real.txt", "data\\indir\\copy.txt"), 1);
  EXPECT_EQ(ReadTestFile("data/sub/copy.txt"), "new");
  // Listings leave out the links that lead out or nowhere.
  ASSERT_EQ(ListFiles("data\\*.txt"), 2);
  EXPECT_STREQ(NameList.names[0], "in.txt");
  EXPECT_STREQ(NameList.names[1], "round.txt");
  EXPECT_EQ(ListFiles("data\\indir\\*.txt"), 2);
}

// A data folder that is itself a link (to another disk, say) is the data folder.
TEST_F(DataFiles, ADataFolderThatIsALinkIsUsedThroughIt) {
  namespace fs = std::filesystem;
  fs::remove("data");
  WriteTestFile("store/content/deck.txt", "deck");
  WriteTestFile("store/private.txt", "private");
  if (!MakeSymlink(Root() + "/store/content", "data") || !MakeSymlink("../private.txt", "store/content/up.txt") ||
      !MakeSymlink(Root() + "/data/deck.txt", "store/content/via.txt"))  // through the data link
    GTEST_SKIP() << "this system makes no symbolic links";

  EXPECT_EQ(FileSize("data\\DECK.TXT"), 4u);
  EXPECT_EQ(FileSize("data\\via.txt"), 4u);
  EXPECT_EQ(FileSize("data\\up.txt"), 0u);
  EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", "scores", 6), 6u);
  EXPECT_EQ(ReadTestFile("store/content/hscore.zbx"), "scores");
  EXPECT_EQ(CopyDataFile("data\\deck.txt", "data\\copy.txt"), 1);
  EXPECT_EQ(ListFiles("data\\*.txt"), 3);  // copy, deck, via
  EXPECT_TRUE(fs::is_symlink(Root() + "/data"));
}

TEST_F(DataFiles, WritesAreWholeOrNothing) {
  EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", "", 0), 0u);  // empty file, 0 returned
  EXPECT_TRUE(std::filesystem::exists(Root() + "/data/hscore.zbx"));
  EXPECT_EQ(FileSize("data\\hscore.zbx"), 0u);
  EXPECT_EQ(WriteWholeFile("data\\hscore.zbx", "scores", 6), 6u);
  EXPECT_EQ(ReadTestFile("data/hscore.zbx"), "scores");

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)  // the browser's file system has no size limit
  // A write that runs out of space part-way (a file size limit stands in for a full disk)
  // leaves the old file and no temporary file.
  // Only the soft limit is lowered: a hard limit once lowered may not be raised again, which
  // would leave every later test in this process unable to write more than 4 bytes.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small{4, old.rlim_max};
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const uint32_t written = WriteWholeFile("data\\hscore.zbx", "a much longer table", 19);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(ReadTestFile("data/hscore.zbx"), "scores");
#endif
  // Writing into a missing folder fails too; the destination being a folder fails.
  EXPECT_EQ(WriteWholeFile("data\\nofolder\\x.bin", "a", 1), 0u);
  std::filesystem::create_directory(Root() + "/data/dir");
  EXPECT_EQ(WriteWholeFile("data\\dir", "a", 1), 0u);
  EXPECT_EQ(ReadTestFile("data/hscore.zbx"), "scores");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(Root() + "/data")) entries += e.path().filename() != "dir";
  EXPECT_EQ(entries, 1);  // no temporary left behind
}

// A file without write permission for its owner is read-only, even for a superuser; a replaced
// file keeps its permissions.
TEST_F(DataFiles, ReadOnlyFilesAreKeptAndModesCarryOver) {
  namespace fs = std::filesystem;
  WriteTestFile("data/src.bin", "source");
  struct Case {
    unsigned mode;
    bool writable;
  };
  for (const Case c : {Case{0444, false}, Case{0400, false}, Case{0555, false}, Case{0600, true}, Case{0640, true},
                       Case{0664, true}, Case{0755, true}}) {
    SCOPED_TRACE(c.mode);
    WriteTestFile("data/file.bin", "old");
    fs::permissions("data/file.bin", fs::perms(c.mode));
    EXPECT_EQ(WriteWholeFile("data\\file.bin", "new", 3), c.writable ? 3u : 0u);
    EXPECT_EQ(ReadTestFile("data/file.bin"), c.writable ? "new" : "old");
    EXPECT_EQ(CopyDataFile("data\\src.bin", "data\\file.bin"), c.writable ? 1 : 0);
    EXPECT_EQ(ReadTestFile("data/file.bin"), c.writable ? "source" : "old");
#ifdef _WIN32
    // Windows keeps one read-only attribute, which shows as 0444, and 0666 without it.
    EXPECT_EQ(static_cast<unsigned>(fs::status("data/file.bin").permissions()), c.writable ? 0666u : 0444u);
#else
    EXPECT_EQ(static_cast<unsigned>(fs::status("data/file.bin").permissions()), c.mode);
#endif
    fs::permissions("data/file.bin", fs::perms(0644));
    fs::remove("data/file.bin");
  }
#ifdef _WIN32
  EXPECT_EQ(WriteWholeFile("data\\fresh.bin", "x", 1), 1u);
  EXPECT_EQ(static_cast<unsigned>(fs::status("data/fresh.bin").permissions()), 0666u);  // not read-only
#else
  // A new file is 0644 whatever the process's umask.
  const mode_t old = umask(077);
  EXPECT_EQ(WriteWholeFile("data\\fresh.bin", "x", 1), 1u);
  umask(old);
  EXPECT_EQ(static_cast<unsigned>(fs::status("data/fresh.bin").permissions()), 0644u);
#endif
}

TEST_F(DataFiles, CopyReplacesDestination) {
  WriteTestFile("data/sounds/themes/jazz.vag", std::string(5000, 'j'));
  WriteTestFile("data/sounds/themes/theme.zbx", "old");
  EXPECT_EQ(CopyDataFile("data\\sounds\\themes\\JAZZ.VAG", "data\\sounds\\themes\\theme.zbx"), 1);
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), std::string(5000, 'j'));
  EXPECT_EQ(CopyDataFile("data\\sounds\\themes\\none.vag", "data\\sounds\\themes\\theme.zbx"), 0);
  EXPECT_EQ(CopyDataFile("data\\sounds\\themes\\jazz.vag", "..\\stolen.vag"), 0);
  EXPECT_EQ(FileSize("data\\sounds\\themes\\theme.zbx"), 5000u);
}

TEST_F(DataFiles, ReadLineKeepsLineEndsAndCuts) {
  WriteTestFile("data/script.txt", "SET_NAME a\r\nshort\n" + std::string(300, 'L') + "\nlast");
  DataFile* f = OpenDataFile("DATA\\Script.TXT", "rb");
  ASSERT_NE(f, nullptr);
  char line[256];
  ASSERT_NE(ReadLine(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "SET_NAME a\r\n");
  ASSERT_NE(ReadLine(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "short\n");
  ASSERT_NE(ReadLine(line, sizeof line, f), nullptr);
  EXPECT_EQ(std::strlen(line), 255u);  // capacity - 1, terminated
  ASSERT_NE(ReadLine(line, sizeof line, f), nullptr);
  EXPECT_EQ(std::string(line), std::string(45, 'L') + "\n");
  ASSERT_NE(ReadLine(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(ReadLine(line, sizeof line, f), nullptr);
  CloseDataFile(f);
  EXPECT_EQ(OpenDataFile("data\\script.txt", "wb"), nullptr);
}

TEST_F(DataFiles, ListAndAppendCappedAt128) {
  for (int i = 0; i < 200; ++i) {
    char n[64];
    std::snprintf(n, sizeof n, "data/many/t%03d.VAG", i);
    WriteTestFile(n, "");
  }
  WriteTestFile("data/themes/b.wav", "");
  WriteTestFile("data/themes/a.WAV", "");
  WriteTestFile("data/themes/c.vag", "");
  WriteTestFile("data/themes/notes.txt", "");
  std::filesystem::create_directory(Root() + "/data/themes/folder.wav");

  char slots[200][kNameLength];
  EXPECT_EQ(FindFiles("data\\many\\*.vag", slots, 200), 128);
  EXPECT_STREQ(slots[0], "t000.VAG");
  EXPECT_STREQ(slots[127], "t127.VAG");

  EXPECT_EQ(ListFiles("data\\themes\\*.wav"), 3);  // folders that match are listed too
  EXPECT_STREQ(NameList.names[0], "a.WAV");
  EXPECT_STREQ(NameList.names[1], "b.wav");
  EXPECT_STREQ(NameList.names[2], "folder.wav");
  EXPECT_EQ(AppendFiles("data\\themes\\*.vag", NameList.count), 4);
  EXPECT_STREQ(NameList.names[3], "c.vag");
  EXPECT_EQ(AppendFiles("data\\many\\t?0?.vag", 4), 24);
  EXPECT_EQ(AppendFiles("data\\many\\*", 24), 128);
  EXPECT_EQ(NameList.count, 128);
  EXPECT_STREQ(NameList.names[127], "t103.VAG");
  EXPECT_EQ(AppendFiles("data\\many\\*", 128), 128);
  EXPECT_EQ(ListFiles("data\\nothere\\*.wav"), 0);
  EXPECT_EQ(ListFiles("data\\themes\\*.mid"), 0);
  EXPECT_EQ(ListFiles("..\\*"), 0);
}

}  // namespace
