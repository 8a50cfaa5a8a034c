// Case-insensitive lookups through remembered folder listings still see every change to a folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/platform.h"
#include "support/temp_data.h"

namespace {

class FolderListings : public TempDataTest {
 protected:
  // Dates the folder's last change a minute back, so its listing may be remembered.
  void Age(const std::string& folder) {
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 60;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
  }
};

TEST_F(FolderListings, RememberedFolderStillSeesNewAndRemovedEntries) {
  WriteTestFile("data/pips/smspade.tga", "12345");
  Age("data/pips");
  EXPECT_EQ(PlatformFileSize("data\\PIPS\\SMSPADE.TGA"), 5);
  EXPECT_EQ(PlatformFileSize("data\\pips\\smspade.TGC"), -1);
  // Made behind the program's back, in another case: found although the folder was listed.
  { std::ofstream("data/pips/SmSpade.tgc") << "abc"; }
  EXPECT_EQ(PlatformFileSize("data\\pips\\smspade.TGC"), 3);
  Age("data/pips");
  EXPECT_EQ(PlatformFileSize("data\\pips\\SMSPADE.TGC"), 3);
  ASSERT_EQ(std::remove("data/pips/SmSpade.tgc"), 0);
  EXPECT_LE(PlatformFileSize("data\\pips\\smspade.TGC"), 0);
  // A write of the program's own is seen at once too.
  ASSERT_TRUE(PlatformWriteFileAtomic("data\\pips\\Q_heart.tga", "xy", 2));
  Age("data/pips");
  EXPECT_EQ(PlatformFileSize("data\\PIPS\\q_HEART.tga"), 2);
}

}  // namespace
