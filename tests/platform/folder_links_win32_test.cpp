// Folder links on Windows: reparse points that lead out of data/ are missing; a data folder that is a link is used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// The links come from tests/platform/wine_links.sh, which ctest in build-win runs first and
// names in TAVRO_WINE_LINKS; Wine makes no links of its own.
class FolderLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("TAVRO_WINE_LINKS");
    if (!dir || !*dir) GTEST_SKIP() << "needs the links of tests/platform/wine_links.sh (ctest makes them)";
    root_ = dir;
    previous_ = fs::current_path();
  }
  void TearDown() override {
    if (!previous_.empty()) fs::current_path(previous_);
  }
  fs::path root_, previous_;
};

TEST_F(FolderLinks, LinksOutOfDataAreMissingAndLinksInsideWork) {
  fs::current_path(root_ / "work");
  EXPECT_EQ(PlatformFileSize("data\\outdir\\x.tga"), -1);
  EXPECT_EQ(PlatformOpenRead("data\\OUTDIR\\x.tga"), nullptr);
  EXPECT_FALSE(PlatformWriteFileAtomic("data\\outdir\\new.bin", "x", 1));
  EXPECT_FALSE(PlatformCopyFile("data\\sub\\real.txt", "data\\outdir\\copy.bin"));
  EXPECT_FALSE(fs::exists(root_ / "outside/dir/new.bin"));
  EXPECT_FALSE(fs::exists(root_ / "outside/dir/copy.bin"));
  char slots[8][256];
  EXPECT_EQ(PlatformFindFiles("data\\outdir\\*", slots, 8), 0);
  ASSERT_EQ(PlatformFindFiles("data\\*", slots, 8), 2);  // outdir is left out
  EXPECT_STREQ(slots[0], "indir");
  EXPECT_STREQ(slots[1], "sub");

  EXPECT_EQ(PlatformFileSize("data\\InDir\\real.txt"), 6);
  ASSERT_TRUE(PlatformWriteFileAtomic("data\\indir\\written.bin", "in", 2));
  std::ifstream written(root_ / "work/data/sub/written.bin", std::ios::binary);
  std::string text;
  written >> text;
  EXPECT_EQ(text, "in");
}

TEST_F(FolderLinks, ADataFolderThatIsALinkIsUsedThroughIt) {
  fs::current_path(root_ / "other");
  EXPECT_EQ(PlatformFileSize("data\\DECK.TXT"), 4);
  ASSERT_TRUE(PlatformWriteFileAtomic("data\\hscore.zbx", "scores", 6));
  EXPECT_EQ(fs::file_size(root_ / "other/store/content/hscore.zbx"), 6u);
}

}  // namespace
