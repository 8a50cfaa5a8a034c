// The file calls' contract on every backend's OS layer: confinement to data/, the atomic replace, listings and wildcards, sizes, locks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "contract/contract_support.h"
#include "platform/platform.h"

namespace {

using Files = FolderContract;

// What a name leads to must lie in data/, by name and on disk: every way out is refused.
TEST_F(Files, NamesStayInsideData) {
  Write("outside.txt", "secret");
  Write("data-x/sibling.txt", "sibling");  // a folder whose name begins with the root's
  Write("data/in.txt", "in");
  Write("data/sub/deep.txt", "deep");
  const std::string abs = Root() + "/data/in.txt";
  const std::string longName = "data\\" + std::string(251, 'a');
  struct Case {
    std::string name;
    int64_t size;  // -1: refused or missing
  };
  const Case cases[] = {
      {"data\\in.txt", 2},           {"DATA\\IN.TXT", 2},         {"data/sub/../in.txt", 2},
      {".\\data\\.\\sub\\DEEP.txt", 4}, {"data\\..\\outside.txt", -1}, {"..\\outside.txt", -1},
      {"outside.txt", -1},           {"\\data\\in.txt", -1},      {"C:data\\in.txt", -1},
      {abs, -1},                     {"", -1},                    {"data\\sub\\..\\..\\outside.txt", -1},
      {"data\\..\\data-x\\sibling.txt", -1}, {longName, -1},       {"data\\sub", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlatformFileSize(c.name.c_str()), c.size);
    if (c.size < 0) {
      EXPECT_FALSE(PlatformWriteFileAtomic(c.name.c_str(), "x", 1));
      EXPECT_EQ(PlatformOpenRead(c.name.c_str()), nullptr);
    }
  }
  EXPECT_EQ(Read("outside.txt"), "secret");
  EXPECT_EQ(Read("data-x/sibling.txt"), "sibling");
}

// Links are followed; one that leads out of data/ (to a sibling whose name begins with the
// root's, too) or nowhere is missing, for reads, writes and listings.
TEST_F(Files, LinksLeadingOutAreMissing) {
  Write("outside/secret.txt", "secret");
  Write("data-x/sibling.txt", "sibling");
  Write("data/sub/real.txt", "inside");
  const std::pair<const char*, const char*> links[] = {
      {"../outside/secret.txt", "data/out.txt"}, {"../data-x/sibling.txt", "data/near.txt"},
      {"../data-x", "data/neardir"},             {"../outside/none.txt", "data/dangling.txt"},
      {"sub/real.txt", "data/in.txt"},
  };
  for (const auto& [target, link] : links)
    if (!Link(target, link)) GTEST_SKIP() << "this system makes no symbolic links";
  for (const char* name : {"data\\out.txt", "data\\near.txt", "data\\NEARDIR\\sibling.txt", "data\\dangling.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PlatformFileSize(name), -1);
    EXPECT_EQ(PlatformOpenRead(name), nullptr);
    EXPECT_FALSE(PlatformWriteFileAtomic(name, "x", 1));
    EXPECT_FALSE(PlatformCopyFile("data\\sub\\real.txt", name));
  }
  EXPECT_EQ(Read("outside/secret.txt"), "secret");
  EXPECT_EQ(Read("data-x/sibling.txt"), "sibling");
  EXPECT_FALSE(std::filesystem::exists(Root() + "/outside/none.txt"));
  EXPECT_EQ(PlatformFileSize("data\\IN.txt"), 6);
  char slots[8][256];
  ASSERT_EQ(PlatformFindFiles("data\\*", slots, 8), 2);  // in.txt, sub
  EXPECT_STREQ(slots[0], "in.txt");
  EXPECT_STREQ(slots[1], "sub");
}

// A replace is whole or nothing: the new bytes in place and no temporary left; refused, the
// old file as it was.
TEST_F(Files, AReplaceIsWholeOrNothing) {
  Write("data/hscore.zbx", "old table");
  ASSERT_TRUE(PlatformWriteFileAtomic("data\\HSCORE.ZBX", "new", 3));
  EXPECT_EQ(Read("data/hscore.zbx"), "new");
  EXPECT_EQ(Names("data"), std::vector<std::string>{"hscore.zbx"});
  ASSERT_TRUE(PlatformWriteFileAtomic("data\\fresh.bin", "", 0));
  EXPECT_EQ(PlatformFileSize("data\\fresh.bin"), 0);
  EXPECT_FALSE(PlatformWriteFileAtomic("data\\nofolder\\x.bin", "x", 1));
  std::filesystem::create_directory(Root() + "/data/dir");
  EXPECT_FALSE(PlatformWriteFileAtomic("data\\dir", "x", 1));
  // A read-only file is never replaced.
  std::filesystem::permissions(Root() + "/data/hscore.zbx", std::filesystem::perms(0444));
  EXPECT_FALSE(PlatformWriteFileAtomic("data\\hscore.zbx", "newer", 5));
  EXPECT_FALSE(PlatformCopyFile("data\\fresh.bin", "data\\hscore.zbx"));
  EXPECT_EQ(Read("data/hscore.zbx"), "new");
  EXPECT_EQ(Names("data"), (std::vector<std::string>{"dir", "fresh.bin", "hscore.zbx"}));
  // A copy replaces its destination the same way.
  Write("data/theme.zbx", "old theme");
  Write("data/jazz.vag", std::string(5000, 'j'));
  ASSERT_TRUE(PlatformCopyFile("data\\JAZZ.vag", "data\\theme.zbx"));
  EXPECT_EQ(Read("data/theme.zbx"), std::string(5000, 'j'));
  EXPECT_FALSE(PlatformCopyFile("data\\none.vag", "data\\theme.zbx"));
  EXPECT_EQ(Read("data/theme.zbx"), std::string(5000, 'j'));
}

// Sizes and opens are for regular files alone; a read gives what the file holds.
TEST_F(Files, SizesOpensAndReads) {
  Write("data/script.txt", "LINE_ONE\nLINE_TWO\r\nlast");
  Write("data/empty.bin", "");
  std::filesystem::create_directory(Root() + "/data/folder");
  EXPECT_EQ(PlatformFileSize("data\\script.txt"), 23);
  EXPECT_EQ(PlatformFileSize("data\\empty.bin"), 0);
  EXPECT_EQ(PlatformFileSize("data\\missing.bin"), -1);
  EXPECT_EQ(PlatformFileSize("data\\folder"), -1);
  EXPECT_EQ(PlatformOpenRead("data\\folder"), nullptr);
  PlatformFileStamp stamp{};
  ASSERT_TRUE(PlatformStampFile("data\\script.txt", &stamp));
  EXPECT_EQ(stamp.size, 23u);
  EXPECT_FALSE(PlatformStampFile("data\\folder", &stamp));
  PlatformFile* f = PlatformOpenRead("data\\SCRIPT.TXT");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(PlatformFileLength(f), 23u);
  char line[8];
  const std::vector<std::string> want = {"LINE_ON", "E\n", "LINE_TW", "O\r\n", "last"};
  for (const std::string& w : want) {
    ASSERT_NE(PlatformReadLine(f, line, sizeof line), nullptr);
    EXPECT_EQ(std::string(line), w);
  }
  EXPECT_EQ(PlatformReadLine(f, line, sizeof line), nullptr);
  PlatformClose(f);
  bool present = false;
  f = PlatformOpenReadWaiting("data\\script.txt", &present);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(present);
  char bytes[32] = {};
  EXPECT_EQ(PlatformRead(f, bytes, sizeof bytes), 23u);
  PlatformClose(f);
  present = true;
  EXPECT_EQ(PlatformOpenReadWaiting("data\\missing.bin", &present), nullptr);
  EXPECT_FALSE(present);
}

// Listings: matching names in any case, files and folders, sorted, capped; nothing for a
// missing or refused folder.
TEST_F(Files, ListingsAreSortedAndCapped) {
  for (const char* n : {"data/b.txt", "data/A.TXT", "data/c.dat", "data/sub/x.txt", "data/Tx.txt"}) Write(n, "x");
  char slots[8][256];
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"data\\*.txt", {"A.TXT", "Tx.txt", "b.txt"}},
      {"data\\?.TXT", {"A.TXT", "b.txt"}},
      {"data\\*", {"A.TXT", "Tx.txt", "b.txt", "c.dat", "sub"}},
      {"DATA\\SUB\\*.*", {"x.txt"}},
      {"data\\none\\*", {}},
      {"data\\..\\*", {}},
      {"data\\*.png", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    const int n = PlatformFindFiles(c.pattern, slots, 8);
    std::vector<std::string> got(slots, slots + (n > 0 ? n : 0));
    // Sorted by the bytes of the names, the same order on every backend.
    EXPECT_EQ(got, c.names);
  }
  EXPECT_EQ(PlatformFindFiles("data\\*", slots, 2), 2);
  EXPECT_EQ(PlatformFindFiles("data\\*", slots, 0), 0);
}

TEST(Wildcards, MatchAnyCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*", "anything", true},      {"*", "", true},           {"*.vag", "Jazz.VAG", true},
               {"*.vag", "jazz.vag.bak", false}, {"back??", "back01", true}, {"back??", "back1", false},
               {"?", "", false},             {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
               {"deck*", "DECK04", true},   {"", "", true},            {"", "x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " / " << c.name);
    EXPECT_EQ(PlatformWildcardMatch(c.pattern, c.name), c.match);
  }
}

// A lock excludes every other lock of the same file, also in this process, until released.
TEST_F(Files, ALockExcludesTheNextUntilReleased) {
  Write("data/hscore.zbx", "t");
  PlatformLock* first = PlatformLockData("data\\hscore.zbx", 0);
  ASSERT_NE(first, nullptr);
  PlatformLock* second = PlatformLockData("data\\HSCORE.zbx", 60);
  EXPECT_EQ(second, nullptr) << "two locks held at once";
  PlatformUnlockData(second);
  PlatformUnlockData(first);
  PlatformLock* third = PlatformLockData("data\\hscore.zbx", 0);
  EXPECT_NE(third, nullptr);
  PlatformUnlockData(third);
  PlatformUnlockData(nullptr);
  EXPECT_EQ(PlatformLockData("..\\outside.zbx", 0), nullptr);
  EXPECT_EQ(Read("data/hscore.zbx"), "t");
}

}  // namespace
