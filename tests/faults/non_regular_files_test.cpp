// FIFOs, sockets, devices and folders where data files are looked up: missing for every read, and never waited on.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "platform/platform.h"
#include "shell/data_files.h"
#include "support/temp_data.h"

namespace fs = std::filesystem;

namespace {

// A child that waits on a FIFO is ended by this alarm instead of holding up the run.
constexpr unsigned kSecondsAllowed = 10;

class NonRegularFiles : public TempDataTest {
 protected:
  // Makes a FIFO, a socket, a device and a folder under data/ and returns their program names.
  std::vector<std::string> MakeEntries() {
    std::vector<std::string> names{"data\\hscore.zbx", "data\\sock.bin", "data\\folder.tga"};
    EXPECT_EQ(mkfifo("data/hscore.zbx", 0644), 0);
    socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, "data/sock.bin");
    EXPECT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    fs::create_directory("data/folder.tga");
    // A device only where this process may make one (root outside a restricted container).
    if (mknod("data/null.bin", S_IFCHR | 0666, makedev(1, 3)) == 0) names.push_back("data\\null.bin");
    return names;
  }
  void TearDown() override {
    if (socket_ >= 0) close(socket_);
    TempDataTest::TearDown();
  }
  int socket_ = -1;
};

TEST_F(NonRegularFiles, AreMissingForEveryReadAndAreNeverReplaced) {
  const std::vector<std::string> names = MakeEntries();
  WriteFile("data/real.bin", "contents");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const char* n = name.c_str();
    const int code = RunChild([&] {
      alarm(kSecondsAllowed);
      CHILD_CHECK(PlatformFileSize(n) == -1);
      CHILD_CHECK(PlatformOpenRead(n) == nullptr);
      CHILD_CHECK(FileSize(n) == 0);
      char buf[8];
      std::memset(buf, 'z', sizeof buf);
      CHILD_CHECK(LoadWholeFile(n, buf, sizeof buf) == 0);
      CHILD_CHECK(buf[0] == 'z');
      CHILD_CHECK(ReadFileStart(n, buf, 1) == 0);
      CHILD_CHECK(OpenDataFile(n, "rb") == nullptr);
      // As a copy's source nothing is written; as a destination it is not replaced.
      CHILD_CHECK(CopyDataFile(n, "data\\copy.bin") == 0);
      CHILD_CHECK(FileSize("data\\copy.bin") == 0);
      CHILD_CHECK(CopyDataFile("data\\real.bin", n) == 0);
      CHILD_CHECK(WriteWholeFile(n, "x", 1) == 0);
      return 0;
    });
    EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "waited on the entry" : "");
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(name.substr(0, 4) + "/" + name.substr(5))));
  }
  EXPECT_FALSE(fs::exists("data/copy.bin"));
  EXPECT_EQ(CountTemporaries("data"), 0);
}

TEST_F(NonRegularFiles, AFifoForTheHighScoreFileDoesNotHoldUpStartUp) {
  MakeEntries();
  const int code = RunChild([] {
    alarm(kSecondsAllowed);
    FillHighScoreTable(3);
    LoadHighScores();  // the start-up's read: a missing file, the table stays as it is
    CHILD_CHECK(HighScoreTable[0][0].score == 3001);
    return 0;
  });
  EXPECT_EQ(code, 0) << (code == 128 + SIGALRM ? "start-up waited on the FIFO" : "");
}

}  // namespace
