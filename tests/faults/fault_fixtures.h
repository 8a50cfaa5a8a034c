// Fault test fixtures: forked children, high score versions, track files and file helpers.
#pragma once
#ifndef _WIN32
#include <sys/types.h>
#endif

#include <cstdio>
#include <functional>
#include <string>

#ifndef _WIN32
// Forks; the child runs `body` and leaves with its return value (never returning into the test
// framework). Returns the child's pid, or -1 when the fork fails.
pid_t StartChild(const std::function<int()>& body);
// Waits for `pid`; returns its exit code, or 128 + the signal number when a signal ended it.
int WaitChild(pid_t pid);
// StartChild and WaitChild in one.
int RunChild(const std::function<int()>& body);
#endif
// The 2000-byte high score file image of table version `version`: every entry of every table
// differs between versions, so a mix of two versions is never equal to either.
std::string HighScoreImage(int version);
// Fills HighScoreTable with version `version` (the table HighScoreImage encodes).
void FillHighScoreTable(int version);
// Names in `dir` (slashes, relative) starting with the temporary prefix of atomic writes.
int CountTemporaries(const std::string& dir);
// Writes `bytes` to `relPath` (slashes, relative to the working directory), creating folders.
void WriteFile(const std::string& relPath, const std::string& bytes);
// The bytes of `relPath`; empty when it cannot be read.
std::string ReadFile(const std::string& relPath);

// The music folder's fixture tracks and what the working copy holds after each is chosen.
struct TrackFiles {
  std::string big;        // big.vag: a long KVAG, copied as it is
  std::string small;      // small.vag: a short KVAG, also the working copy at the start
  std::string converted;  // song.wav after conversion to KVAG
};
// Writes big.vag, small.vag and song.wav under data/sounds/themes and the working copy
// theme.zbx (= small.vag); returns the three contents the working copy may hold.
TrackFiles WriteTracks();
// Schedules Enter to go down 100 ms of virtual time from now, for the high score name entry;
// false when the headless script is refused.
bool ScheduleEnter();
// With the Tavro table running (StartHeadlessTable): schedules Enter for the next two frames and
// pays a hand that takes the points from 4990 past the 5000 mark to 5010, which offers the
// score; runs the offer as the frame end does: the name entry and the save. False when the script cannot be set.
bool PayMilestoneWithEnter();
// The message a failed high score save shows.
extern const char kHighScoresNotSaved[];
// True when the program has shown exactly one message box, and it is kHighScoresNotSaved.
bool OnlyTheFailedSaveWasReported();
// Headless window and sound at 22050 Hz, the way start-up opens them; false when sound fails.
bool StartHeadlessSound();

// Inside a child: prints the failed condition and leaves the body with 1.
#define CHILD_CHECK(cond)                                                          \
  do {                                                                             \
    if (!(cond)) {                                                                 \
      std::fprintf(stderr, "%s:%d: child check failed: %s\n", __FILE__, __LINE__, #cond); \
      return 1;                                                                    \
    }                                                                              \
  } while (0)
