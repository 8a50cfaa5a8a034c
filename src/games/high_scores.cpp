// High scores: the ten tables, their 2000-byte file, the qualifying scan and the modal name entry.
#include "games/high_scores.h"

#include <cstdio>
#include <cstring>

#include "display/cursors.h"
#include "display/display.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "games/sentences.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "shell/input.h"
#include "shell/speech.h"
#include "shell/ticks.h"
#include "sound/channels.h"
#include "sound/effects.h"

HighScoreEntry HighScoreTable[10][10];
int PendingScore = 0;
uint32_t HighScoreSaveWaitMs = 10000;
const char* const kHighScoreFile = "data\\hscore.zbx";

namespace {

constexpr int kTables = 10;
constexpr int kEntries = 10;
constexpr int kEntryFields = 5;

int32_t ReadLe32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void WriteLe32(uint8_t* p, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
  p[2] = static_cast<uint8_t>(u >> 16);
  p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t* Fields(HighScoreEntry& e) { return &e.initial1; }

enum class FileState { Read, Missing, Unreadable };

// Reads the high score file into `bytes` (at most 2000; *got the count), trying a file another
// program holds again for a moment.
FileState ReadHighScoreFile(uint8_t* bytes, uint32_t* got) {
  int unreadable = 0;
  *got = LoadWholeFileWaiting(kHighScoreFile, bytes, kHighScoreFileSize, &unreadable);
  if (unreadable) return FileState::Unreadable;
  return *got > 0 ? FileState::Read : FileState::Missing;  // an empty file counts as missing
}

// Takes the tables from the file when it can be read and is not empty; else leaves them.
FileState RefreshHighScores() {
  uint8_t bytes[kHighScoreFileSize] = {};
  uint32_t got = 0;
  const FileState state = ReadHighScoreFile(bytes, &got);
  if (state == FileState::Read) DecodeHighScores(bytes, got);
  return state;
}

// Places the finished `entry` into `table` as OfferHighScore places a score; -1 when it does
// not qualify.
int InsertHighScore(int table, const HighScoreEntry& entry) {
  const int n = PlaceHighScore(table, entry.score);
  if (n < 0) return -1;
  HighScoreEntry* t = HighScoreTable[table];
  for (int e = 0; e < n; ++e) t[e] = t[e + 1];
  t[n] = entry;
  return n;
}

// The lock over the high score file: tried in short waits, the window's messages dispatched and
// the sound kept fed between them (a window that takes no messages for 5 s is "not responding"
// on Windows, and a desktop's ping goes unanswered), for up to HighScoreSaveWaitMs while another
// copy holds it. The frame on show stays; input waits for the next pump. Null, with *why, when it
// is not had.
DataLock* LockHighScores(const char** why) {
  constexpr uint32_t kSliceMs = 100;
  for (uint32_t waited = 0;; waited += kSliceMs) {
    bool held = false;
    if (DataLock* lock = LockDataFile(kHighScoreFile, waited == 0 ? 0 : kSliceMs, &held)) return lock;
    if (!held) {
      *why = "its lock file (.hscore.zbx.lock beside it) cannot be made, or is a link or no plain file";
      return nullptr;
    }
    if (waited >= HighScoreSaveWaitMs) {
      *why = "another copy of the game held its lock (.hscore.zbx.lock) through the whole wait";
      return nullptr;
    }
    DispatchWaitingMessages();
    KeepThemePlaying(kThemeWorkingCopy, 0);
    SoundUpdate();
  }
}

// Saves `entry` of `table` into the file as it is on disk now: under the lock every copy of the
// program takes, the file is read again, the entry placed into it and the whole table written,
// so that a score another copy saved meanwhile stays. (`entry` is a copy: the read replaces the
// tables it may come from.) Without the lock nothing is written: an unlocked save could meet
// another copy's and lose its entry. A file that is there but cannot be read is never written
// over. 1 when saved; else 0 with *why when it says more than the message.
int SaveIntoCurrentFile(int table, HighScoreEntry entry, const char** why) {
  DataLock* lock = LockHighScores(why);
  if (!lock) return 0;
  int saved = 0;
  const FileState state = RefreshHighScores();
  if (state != FileState::Unreadable) {
    if (state == FileState::Read) InsertHighScore(table, entry);
    saved = SaveHighScores();
  }
  UnlockDataFile(lock);
  return saved;
}

int g_laterTable = -1, g_laterScore = 0;  // the offer waiting for the end of a frame
int g_laterFrames = 0;                      // frame ends it lets pass before it runs

}  // namespace

int32_t HighScoreCheck(const HighScoreEntry& e) {
  const uint32_t sum = static_cast<uint32_t>(e.initial1) + static_cast<uint32_t>(e.initial2) +
                       static_cast<uint32_t>(e.initial3) + static_cast<uint32_t>(e.score);
  return static_cast<int32_t>(~sum);
}

void DecodeHighScores(const uint8_t* bytes, uint32_t length) {
  uint8_t image[kHighScoreFileSize] = {};
  std::memcpy(image, bytes, length < kHighScoreFileSize ? length : kHighScoreFileSize);
  for (int t = 0; t < kTables; ++t)
    for (int e = 0; e < kEntries; ++e) {
      int32_t* f = Fields(HighScoreTable[t][e]);
      for (int k = 0; k < kEntryFields; ++k) f[k] = ReadLe32(image + 200 * t + 20 * e + 4 * k);
      // A damaged entry (random bytes) would hold its score until a higher one came: it is empty.
      if (f[4] != HighScoreCheck(HighScoreTable[t][e])) HighScoreTable[t][e] = HighScoreEntry{};
    }
}

void EncodeHighScores(uint8_t* out) {
  for (int t = 0; t < kTables; ++t)
    for (int e = 0; e < kEntries; ++e) {
      int32_t* f = Fields(HighScoreTable[t][e]);
      for (int k = 0; k < kEntryFields; ++k) WriteLe32(out + 200 * t + 20 * e + 4 * k, f[k]);
    }
}

void LoadHighScores() { RefreshHighScores(); }

int SaveHighScores() {
  uint8_t bytes[kHighScoreFileSize];
  EncodeHighScores(bytes);
  return WriteWholeFile(kHighScoreFile, bytes, kHighScoreFileSize) == kHighScoreFileSize ? 1 : 0;
}

int PlaceHighScore(int table, int score) {
  if (score < 1 || table < 0 || table >= kTables) return -1;
  HighScoreEntry* t = HighScoreTable[table];
  int place = -1;
  for (int e = 0; e < kEntries && score >= t[e].score; ++e) {
    if (t[e].check != HighScoreCheck(t[e])) t[e].score = 0;
    place = e;
  }
  return place;
}

void DrawHighScoreRows(int table, int place, const char* editing, int score, int left, int top) {
  if (table < 0 || table >= kTables) return;
  char text[32];
  for (int e = 0; e < kEntries; ++e) {
    const int y = top + kTopTenRowBaseline - kTopTenRowStep * e;
    const HighScoreEntry& entry = HighScoreTable[table][e];
    if (e == place) {
      SetFont(1, 240, 240, 0);
      std::snprintf(text, sizeof text, "%.3s", editing);
      DrawText(text, left + kTopTenInitialsX, y);
      std::snprintf(text, sizeof text, "% 10d", score);
    } else {
      SetFont(1, 240, 240, 240);
      // Stored initials come from the file: only 'A' to 'Z' are drawn, anything else (a never
      // written 0, a control byte) as a blank, so a file cannot switch fonts or colours.
      char initials[4] = {};
      const int32_t stored[3] = {entry.initial1, entry.initial2, entry.initial3};
      for (int k = 0; k < 3; ++k)
        initials[k] = stored[k] >= 'A' && stored[k] <= 'Z' ? static_cast<char>(stored[k]) : ' ';
      DrawText(initials, left + kTopTenInitialsX, y);
      std::snprintf(text, sizeof text, "% 10d", entry.score);
    }
    DrawText(text, left + kTopTenScoreX, y);
  }
}

void OfferHighScore(int table, int score) {
  PumpMessages();
  char initials[4] = {'A', 'A', 'A', 0};
  int cursor = 0;
  if (score < 1 || table < 0 || table >= kTables) return;
  // What another copy of the program saved since the start counts.
  RefreshHighScores();
  const int n = PlaceHighScore(table, score);
  if (n < 0) return;

  PumpMessages();
  HighScoreEntry* t = HighScoreTable[table];
  for (int e = 0; e < n; ++e) t[e] = t[e + 1];
  t[n].score = score;

  PlayEffect(8, EffectsLevel, EffectsLevel);
  const int w = Screen.width, h = Screen.height;
  Image copy{};
  copy.width = w;
  copy.height = h;
  copy.pixels = static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(w) * h * 2));
  std::memcpy(copy.pixels, Screen.blitTarget, static_cast<size_t>(w) * h * 2);
  copy.keyColour = copy.pixels[0];

  Image& panel = MenuImages[MenuTopTen];
  int pass = 0;
  bool done = false;
  Say(HighScoreEntrySentence(score, kEntries - n, initials).text);
  while (!done) {
    const uint32_t passStart = TickCount();
    SelectCursor(NormalCursor);
    if (IsMouseHeld(0, 0, w, h, 1)) SelectCursor(PressedCursor);
    const int left = w / 2 - panel.width / 2;
    const int top = h / 2 - panel.height / 2;
    DrawImage(&copy, 0, 0);
    DrawImage(&panel, left, top);
    DrawHighScoreRows(table, n, initials, score, left, top);

    if (WasKeyPressed(VK_LEFT) && cursor > 0) --cursor;
    if (WasKeyPressed(VK_RIGHT) && cursor < 2) ++cursor;
    if (WasKeyPressed(VK_UP) && initials[cursor] < 'Z') ++initials[cursor];
    if (WasKeyPressed(VK_DOWN) && initials[cursor] > 'A') --initials[cursor];
    if (WasKeyPressed(VK_LEFT) || WasKeyPressed(VK_RIGHT) || WasKeyPressed(VK_UP) || WasKeyPressed(VK_DOWN))
      Say(InitialsLetterSentence(cursor, initials[cursor]).text);

    ++pass;
    if (pass % 32 >= 16)
      DrawImageBlended(&MenuImages[MenuTextCursor], &MenuImages[MenuTextCursorMask],
                       left + kTopTenInitialsX + kTopTenLetterStep * cursor, top + kTopTenCursorTop - kTopTenRowStep * n);

    PresentFrame();
    KeepThemePlaying(kThemeWorkingCopy, 0);
    SoundUpdate();
    PumpMessages();
    if (WasKeyPressed(VK_ESCAPE) || WasKeyPressed(VK_ENTER)) done = true;
    WaitUntilElapsed(passStart, kModalFrameMs);
  }

  t[n].initial1 = initials[0];
  t[n].initial2 = initials[1];
  t[n].initial3 = initials[2];
  t[n].check = HighScoreCheck(t[n]);
  Say(InitialsKeptSentence(initials).text);
  const char* why = nullptr;
  if (!SaveIntoCurrentFile(table, t[n], &why)) {
    ShowMessage("High Scores Not Saved To %s..", kHighScoreFile);
    if (why) std::fprintf(stderr, "  %s\n", why);
  }
  DrawImage(&copy, 0, 0);
  FreeBlock(&copy.pixels);
}

void OfferHighScoreAtFrameEnd(int table, int score, int framesToWait) {
  g_laterTable = table;
  g_laterScore = score;
  g_laterFrames = framesToWait;
}

void RunFrameEndHighScoreOffer() {
  if (g_laterTable < 0) return;
  // The entry belongs to the hand that offered it: it does not wait past an overlay that opens.
  if (g_laterFrames > 0 && !OptionsOpen) {
    --g_laterFrames;
    return;
  }
  const int table = g_laterTable;
  g_laterTable = -1;
  OfferHighScore(table, g_laterScore);
}

int HighScoreOfferDue() { return g_laterTable >= 0 && (g_laterFrames <= 0 || OptionsOpen) ? 1 : 0; }
