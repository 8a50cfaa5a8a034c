// Fault test fixtures: forked children, high score versions, track files and file helpers.
#include "fault_fixtures.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "games/high_scores.h"
#include "games/poker_hands.h"
#include "games/tavro.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/blocks.h"
#include "sound/channels.h"
#include "sound/kvag.h"
#include "support/sound_fixtures.h"

#ifndef _WIN32
// Both streams are flushed before the fork because the child gets a copy of their buffers and
// could print pending output a second time.
pid_t StartChild(const std::function<int()>& body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(60);  // a child stuck in a loop ends with SIGALRM instead of holding up the run
    const int code = body();
    std::fflush(stderr);
    // _exit skips exit handlers, static destructors and stdio's own flush, so stderr is flushed by
    // hand above; whatever the body leaves buffered in stdout is lost.
    _exit(code);
  }
  return pid;
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A signal that interrupts the wait only restarts it; another error, such as a pid that is not
    // a child, gives -1.
    if (errno != EINTR) return -1;
  }
  // A child ended by its alarm gives 128 + 14 = 142 on Linux, so exit codes above 128 are best
  // left unused by bodies.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunChild(const std::function<int()>& body) {
  const pid_t pid = StartChild(body);
  // A failed fork must stop here: waitpid(-1) would wait for whichever child ended first.
  return pid < 0 ? -1 : WaitChild(pid);
}
#endif

void FillHighScoreTable(int version) {
  for (int t = 0; t < 10; ++t)
    for (int e = 0; e < 10; ++e) {
      HighScoreEntry& entry = HighScoreTable[t][e];
      // Version 3, table 2, entry 4 gets 'D' and 3000 + 20 + 5 = 3025. A version's points run from
      // 1000 * version + 1 to + 100, so versions stay apart even when the letter repeats after 26.
      entry = {'A' + version % 26, 'B', 'C', 1000 * version + 10 * t + e + 1, 0};
      // The check is computed from the entry, so it comes after the other fields are set.
      entry.check = HighScoreCheck(entry);
    }
}

std::string HighScoreImage(int version) {
  // The global HighScoreTable is overwritten and keeps this version after the call.
  FillHighScoreTable(version);
  uint8_t bytes[kHighScoreFileSize];
  EncodeHighScores(bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

int CountTemporaries(const std::string& dir) {
  // With the error code, a folder that cannot be opened counts as 0 instead of throwing.
  std::error_code ec;
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    n += e.path().filename().string().rfind(".tavro-write-", 0) == 0;
  return n;
}

void WriteFile(const std::string& relPath, const std::string& bytes) {
  const std::filesystem::path p(relPath);
  // A bare file name has no parent, and there is then no folder to create.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& relPath) {
  std::ifstream f(relPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
TrackFiles WriteTracks() {
  TrackFiles t;
  t.big = KvagImage(std::vector<uint8_t>(1 << 20, 0x35), 22050, 0);
  t.small = KvagImage(EncodeMono(Sine(20000, 330.0, 22050, 7000.0)), 22050, 0);
  WriteFile("data/sounds/themes/big.vag", t.big);
  WriteFile("data/sounds/themes/small.vag", t.small);
  WriteFile("data/sounds/themes/song.wav", WavImage(1, 22050, Sine(400000, 440.0, 22050, 8000.0)));
  // The program's own converter makes the expected bytes, in a file apart from the working copy.
  ConvertWavToKvag("data\\sounds\\themes\\song.wav", "data\\expected.zbx");
  t.converted = ReadFile("data/expected.zbx");
  FreeAllBlocks();
  WriteFile("data/sounds/themes/theme.zbx", t.small);
  return t;
}

const char kHighScoresNotSaved[] = "High Scores Not Saved To data\\hscore.zbx..";

bool OnlyTheFailedSaveWasReported() {
  const auto& boxes = HeadlessMessageBoxes();
  return boxes.size() == 1 && boxes[0] == kHighScoresNotSaved;
}

bool ScheduleEnter() {
  std::string error;
  return HeadlessParseScript("@time 100 key 13 down\n@time 140 key 13 up\n@frame 2000000000 move 0 0\n", &error);
}

bool PayMilestoneWithEnter() {
  std::string error;
  const int f = HeadlessFrameCount();
  // Script frames are absolute: at frame 50, Enter goes down at 51 and up at 52. A refused script
  // returns before the table's state is touched.
  if (!HeadlessParseScript("@frame " + std::to_string(f + 1) + " key 13 down\n@frame " + std::to_string(f + 2) +
                               " key 13 up\n@frame 2000000000 move 0 0\n",
                           &error))
    return false;
  Tavro.Points = 4990;
  Tavro.BestPoints = 2000;
  Tavro.RevealCount = 4;
  PayHand(1);
  RunFrameEndHighScoreOffer();  // the hand's own frame end
  RunFrameEndHighScoreOffer();  // the next one runs the entry
  return true;
}

bool StartHeadlessSound() {
  HeadlessReset();
  if (!PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600)) return false;
  // The rate is set before SoundInit so that it is in place when sound starts.
  HeadlessAudioSetRate(22050);
  SoundInit();
  return SoundInitialised == 1;
}
