// The application shell: command line, window procedure, start-up order, main loop, messages and the one exit.
#include "shell/app.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "shell/frame_timers.h"
#include "shell/game_table.h"
#include "shell/input.h"
#include "shell/speech.h"
#include "shell/ticks.h"
#include "shell/usage.h"

int WindowMode = 0;
int TimerDisplay = 0;
int SpeechAsked = 0;
int QuitRequest = 0;
int GameMode = GameModeTavro;
int OptionsOpen = 1;
int windowActive = 0;

PanelRoutine PanelCallback = nullptr;
PanelRoutine PreviousPanel = nullptr;

CommandLineRecord CommandLine;
AppHooks Hooks;

namespace {

// Reads a decimal integer at `s` into *out; false (and *out unchanged) when no digit follows.
bool ReadDecimal(const char* s, int* out) {
  while (*s == ' ' || *s == '\t') ++s;
  bool negative = false;
  if (*s == '-' || *s == '+') negative = *s++ == '-';
  if (*s < '0' || *s > '9') return false;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    if (v < 2147483648LL) v = v * 10 + (*s - '0');
  }
  if (negative) v = -v;
  if (v > 2147483647LL) v = 2147483647LL;
  if (v < -2147483648LL) v = -2147483648LL;
  *out = static_cast<int>(v);
  return true;
}

// Messages shown this run, by a 64-bit hash of their text (0 marks a free slot). A text seen
// before is not shown again; once the table is full, further texts go to stderr only.
constexpr int kShownSlots = 1024;
constexpr char kBoxCaption[] = "...";  // every box's caption
uint64_t shownHashes[kShownSlots];
int shownCount = 0;

enum class Showing { Seen, First, Untracked };

// Whether `text` was shown before in this run; a new text takes a slot while the table has room.
Showing FirstShowing(const char* text) {
  uint64_t h = 1469598103934665603ull;
  for (const char* c = text; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
  if (h == 0) h = 1;
  for (int i = 0; i < kShownSlots; ++i) {
    uint64_t& slot = shownHashes[(h + static_cast<uint64_t>(i)) % kShownSlots];
    if (slot == h) return Showing::Seen;
    if (slot == 0) {
      if (shownCount >= kShownSlots - 1) return Showing::Untracked;  // one slot stays free
      slot = h;
      ++shownCount;
      return Showing::First;
    }
  }
  return Showing::Untracked;
}

// For every program file name in `text` ("data\..." up to the next blank), one stderr line
// with where it lies on disk, so a user's folder and a working folder can be told apart.
void WriteDiskPaths(const char* text) {
  for (const char* p = text; *p; ++p) {
    const bool start = p == text || p[-1] == ' ' || p[-1] == '\n';
    if (!start || (p[0] | 0x20) != 'd' || (p[1] | 0x20) != 'a' || (p[2] | 0x20) != 't' || (p[3] | 0x20) != 'a' ||
        (p[4] != '\\' && p[4] != '/'))
      continue;
    char name[kMaxNameLength + 1];
    size_t n = 0;
    while (p[n] && p[n] != ' ' && n < sizeof name - 1) {
      name[n] = p[n];
      ++n;
    }
    name[n] = '\0';
    // A sentence's closing dots, or the colon before a reason ("data\\x.ani: ..."), are not part of the name.
    while (n > 5 && (name[n - 1] == '.' || name[n - 1] == ':')) name[--n] = '\0';
    char disk[4352];  // any path the file layer takes
    if (PlatformDiskPath(name, disk, sizeof disk))
      std::fprintf(stderr, "  %s is %s on disk\n", name, disk);
    else if (disk[0])
      std::fprintf(stderr, "  %s has no place on disk: %s\n", name, disk);
    p += n - 1;
  }
}

void MainWindowProc(const PlatformMessage& m) {
  switch (m.kind) {
    case MessageKind::Destroy: QuitRequest = 1; break;
    case MessageKind::Close: QuitRequest = 2; break;
    case MessageKind::NonClientDestroy: QuitRequest = 3; break;
    case MessageKind::Paint: break;  // validated without drawing; the next present repaints
    case MessageKind::MouseMove: OnMouseMove(m.x, m.y, m.flags); break;
    case MessageKind::LeftDown: OnMouseButton(1, true); break;
    case MessageKind::LeftUp: OnMouseButton(1, false); break;
    case MessageKind::RightDown: OnMouseButton(2, true); break;
    case MessageKind::RightUp: OnMouseButton(2, false); break;
    case MessageKind::Wheel: OnMouseWheel(m.flags); break;
    default: break;  // keys are polled, not taken from messages
  }
}

int CreateMainWindow() {
  WindowKind kind;
  int w, h;
  switch (WindowMode) {
    case 0: kind = WindowKind::FullScreen; w = 800; h = 600; break;
    case 1: kind = WindowKind::Bordered; w = 800; h = 600; break;
    case 2: kind = WindowKind::Bordered; w = 500; h = 378; break;
    default: kind = WindowKind::Popup; w = 808; h = 626; break;
  }
  if (!PlatformCreateWindow("Tavro:", kind, w, h)) return 0;
  PlatformFocusWindow();
  if (Hooks.createCursors) Hooks.createCursors();
  windowActive = 1;
  return 1;
}

// Keeps the sound fed while the system runs a modal loop (a drag, the system menu, a message
// box) inside a message pump. Such loops start only between the frame's steps, except a message
// box, which may come from the middle of a load: then only the streams already playing are
// refilled, and nothing is started or loaded.
void ModalSoundService(bool inBox) {
  static bool busy = false;
  if (busy) return;
  busy = true;
  if (!inBox && Hooks.keepStreams) Hooks.keepStreams();
  if (Hooks.soundUpdate) Hooks.soundUpdate();
  busy = false;
}

int StartUp() {
  PlatformSetModalService(ModalSoundService);
  QuitRequest = 0;
  ClearBlockTable();
  ClearTimers();
  if (!CreateMainWindow()) return 0;
  PumpMessages();
  if (Hooks.soundInit) Hooks.soundInit();
  ResetInput();
  return 1;
}

void RunGame() {
  if (const GameRecord* first = GameAt(0)) GameMode = first->mode;
  if (Hooks.ensureThemeFile) Hooks.ensureThemeFile();
  if (Hooks.loadHighScores) Hooks.loadHighScores();
  if (Hooks.nextCursorSet) Hooks.nextCursorSet();
  if (Hooks.seedRandom) Hooks.seedRandom((TickCount() % 55) * 13);
  if (Hooks.openDisplay) Hooks.openDisplay();
  ResetInput();
  if (Hooks.loadFonts) Hooks.loadFonts();
  if (Hooks.loadDeck) Hooks.loadDeck(1);
  if (Hooks.setDefaultText) Hooks.setDefaultText();
  if (Hooks.loadEffects) Hooks.loadEffects();
  if (Hooks.loadLocation) Hooks.loadLocation(1);
  if (Hooks.loadMenuImages) Hooks.loadMenuImages();
  for (int i = 0; i < GameCount(); ++i)
    if (GameAt(i)->startUp) GameAt(i)->startUp();
  OptionsOpen = 1;
  PumpMessages();
  PumpMessages();
  PumpMessages();
  if (Hooks.clearPendingScore) Hooks.clearPendingScore();

  bool last = false;
  while (!last) {
    // Minimised: the backdrop, scene, logo and present are left out; the games' frames run
    // whole, as they update and draw in one step.
    const bool shown = !IsWindowMinimised();
    if (shown && Hooks.drawBackdrop) Hooks.drawBackdrop();
    else if (shown && Hooks.clearFrame) Hooks.clearFrame();
    if (const GameRecord* game = CurrentGame(); game && game->runFrame) game->runFrame();
    if (GameMode == GameModeLeave) last = true;
    if (Hooks.updateScene) Hooks.updateScene(shown ? 1 : 0);
    if (shown && Hooks.drawLogo) Hooks.drawLogo();
    if (Hooks.frameDrawn) Hooks.frameDrawn();
    if (OptionsOpen && Hooks.optionsOverlay) Hooks.optionsOverlay();
    else if (shown && Hooks.presentFrame) Hooks.presentFrame();
    else if (!shown && Hooks.skipPresent) Hooks.skipPresent();
    PumpMessages();
    if (WasKeyPressed(VK_ESCAPE)) OptionsOpen = 1;
    if (Hooks.keepStreams) Hooks.keepStreams();
    if (Hooks.soundUpdate) Hooks.soundUpdate();
  }
}

}  // namespace

void ParseCommandLineText(const char* text) {
  char* buf = CommandLine.buffer;
  std::memset(buf, 0, sizeof CommandLine.buffer);
  if (text) {
    std::strncpy(buf, text, kCommandLineSize - 1);
    buf[kCommandLineSize - 1] = '\0';
  }
  for (int i = 0; buf[i]; ++i) {
    char c = buf[i];
    char next = buf[i + 1];
    if (c == '#') buf[i] = ' ';
    else if (c == '-' && next == 'P') {
      if (i > 0) buf[i - 1] = ' ';
    } else if (c == '"') buf[i] = ' ';
    else if (c == ' ' && next != '-' && next != '/') buf[i] = '+';
  }
  std::memset(CommandLine.args, 0, sizeof CommandLine.args);
  CommandLine.count = 1;
  int token = 0;
  const char* p = buf;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t') ++p;
    if (token > 0) {
      if (CommandLine.count >= kArgEntries) break;
      size_t n = static_cast<size_t>(p - start);
      if (n > kArgSize - 1) n = kArgSize - 1;
      std::memcpy(CommandLine.args[CommandLine.count], start, n);
      CommandLine.args[CommandLine.count][n] = '\0';
      ++CommandLine.count;
    }
    ++token;
  }
  SpeechAsked = 0;
  for (int i = 1; i < CommandLine.count; ++i) {
    const char* a = CommandLine.args[i];
    if (a[0] != '-') continue;
    if (a[1] == 'T') ReadDecimal(a + 2, &TimerDisplay);
    else if (a[1] == 'G') ReadDecimal(a + 2, &WindowMode);
    else if (!std::strcmp(a, "--speak")) SpeechAsked = 1;
  }
}

void ParseCommandLine() { ParseCommandLineText(PlatformCommandLine()); }

int ShowMessage(const char* format, ...) {
  char text[300];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  const Showing showing = FirstShowing(text);
  if (showing == Showing::Seen) return 1;
  std::fprintf(stderr, "%s\n", text);
  WriteDiskPaths(text);
  std::fflush(stderr);
  if (showing == Showing::Untracked) return 1;
  // A close request waiting (or one that closed an earlier box) ends the program at the next
  // pump: no further box holds up the way out.
  DispatchWaitingMessages();
  if (QuitRequest) return 1;
  if (Hooks.beforeMessageBox) Hooks.beforeMessageBox();
  SayMessageBox(kBoxCaption, text);
  PlatformMessageBox(text, kBoxCaption);
  return 1;
}

void ForgetShownMessages() {
  std::memset(shownHashes, 0, sizeof shownHashes);
  shownCount = 0;
}

void FatalError(const char* text) {
  ShowMessage("%s", text);
  ExitProgram();
}

void ExitProgram() {
  static bool leaving = false;
  if (leaving) PlatformExit(1);  // a fatal error inside the release sweep ends at once
  leaving = true;
  while (IsKeyDown(VK_F4)) {
    DispatchWaitingMessages();
    PlatformWaitUntil(TickCount(), 1);
  }
  for (int i = 0; i < GameCount(); ++i)
    if (GameAt(i)->shutDown) GameAt(i)->shutDown();
  if (Hooks.releaseDeck) Hooks.releaseDeck();
  if (Hooks.freeMenuImages) Hooks.freeMenuImages();
  if (Hooks.freeLocation) Hooks.freeLocation();
  if (Hooks.soundShutdown) Hooks.soundShutdown();
  if (Hooks.releaseDisplay) Hooks.releaseDisplay();
  CloseAllDataFiles();
  FreeAllBlocks();
  PlatformExit(1);
}

void DispatchWaitingMessages() {
  PlatformMessage m;
  while (PlatformPeekMessage()) {
    if (!PlatformGetMessage(&m)) break;
    MainWindowProc(m);
  }
}

void PumpMessages() {
  DispatchWaitingMessages();
  RefreshMouse();
  IsWindowActive();
  RefreshKeys();
  FlushSpeech();
  if (QuitRequest) ExitProgram();
}

int IsWindowMinimised() { return PlatformWindowMinimised() ? 1 : 0; }

int IsWindowActive() {
  if (PlatformWindowActive()) {
    if (!windowActive) {
      windowActive = 1;  // set first: the reactivation work may itself ask for activity
      if (Hooks.onReactivate) Hooks.onReactivate();
    }
    windowActive = 1;
    return 1;
  }
  windowActive = 0;
  return 0;
}

int TavroMain(int argc, char** argv) {
  const ProgramInfo* own = PlatformProgramInfo();
  if (const char* info = own ? InfoRequest(argc, argv, own->name, own->usage, own->folders) : InfoRequest(argc, argv)) {
    PlatformWriteInfo(info);
    return 0;
  }
  if (!PlatformInit(argc, argv)) return kExitBadStart;
  ParseCommandLine();
  // Before the window and anything else: a folder without the game's content says so in
  // plain words (a box of its own, no window behind it).
  char missing[2048];
  if (PlatformMissingContent(missing, sizeof missing)) {
    std::fprintf(stderr, "%s\n", missing);
    std::fflush(stderr);
    SayMessageBox(kBoxCaption, missing);
    PlatformMessageBox(missing, kBoxCaption);
    ExitProgram();
  }
  if (!StartUp()) {
    const char* why = PlatformNoWindowReason();
    std::fprintf(stderr, "tavro: no window could be made%s%s; ending with code %d\n", why[0] ? ": " : "", why,
                 kExitNoWindow);
    return kExitNoWindow;
  }
  PlatformShowPointer(false);
  if (Hooks.loadFontLookup) Hooks.loadFontLookup();
  RunGame();
  ExitProgram();
}
