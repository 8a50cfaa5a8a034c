// The application shell: global game selection, messages, fatal errors, the message pump and the one exit.
#pragma once
#include <cstdint>

extern int WindowMode;    // -G: 0 full screen, 1 large window, 2 small window, other: popup, windowed path
extern int TimerDisplay;  // -T: non-zero shows the frame timers
extern int SpeechAsked;   // --speak: speech is said aloud also where no screen reader runs
extern int QuitRequest;   // 1 destroyed, 2 close asked, 3 non-client destroyed; non-zero ends at the next pump
extern int GameMode;      // which game runs (GameModeValue, shell/game_table.h); GameModeLeave ends after this frame
extern int OptionsOpen;   // 0 closed, 1 open, 2 open and reopened right after it closes
extern int windowActive;  // last result of IsWindowActive; 1 when the window is created

// The panel run inside the options overlay each frame; 1 asks the overlay to close.
using PanelRoutine = int (*)();
extern PanelRoutine PanelCallback;
extern PanelRoutine PreviousPanel;

// Command-line storage: a 512-byte copy and 20 argument entries of 256 bytes (entry 0 unused).
constexpr int kCommandLineSize = 512;
constexpr int kArgEntries = 20;
constexpr int kArgSize = 256;
struct CommandLineRecord {
  char buffer[kCommandLineSize];
  char args[kArgEntries][kArgSize];
  int count;  // one more than the last entry used
};
extern CommandLineRecord CommandLine;

// Rewrites, splits and reads `text` (the process command line, program path first) into
// CommandLine, WindowMode, TimerDisplay and SpeechAsked. Over-long input is cut, never overflows.
void ParseCommandLineText(const char* text);
// ParseCommandLineText of the platform's process command line.
void ParseCommandLine();

// printf-style text (cut at 300 chars) in a message box captioned "..."; also written to stderr,
// with one more line for each program file it names ("data\\...") saying where that lies on disk.
// A text already shown in this run is not shown again; after 1023 distinct texts, further
// ones are written to stderr only. Waiting window messages are dispatched first; once a quit
// is requested no box is shown. Returns 1.
int ShowMessage(const char* format, ...);
// Forgets which messages were shown (tests).
void ForgetShownMessages();
// Shows text and ends through ExitProgram (exit code 1).
[[noreturn]] void FatalError(const char* text);
// Waits for F4 release, runs the registered release sweep, frees all blocks, exits with code 1.
[[noreturn]] void ExitProgram();
// Dispatches waiting messages, refreshes mouse, activity and keys, hands what the frame said to
// the speech (FlushSpeech); ends the program on QuitRequest.
void PumpMessages();
// Dispatches waiting window messages only (no refresh); used by SelectCursor and the exit wait.
void DispatchWaitingMessages();
// 1 when the main window is active and focused; runs the reactivation hook on a return to the foreground.
int IsWindowActive();
// 1 while the main window is minimised: the frame's drawing and present may be left out (its
// logic, pacing and sound never).
int IsWindowMinimised();

// Places where upper layers plug into start-up, the main loop and the exit; filled by src/app.
// Any hook left null is skipped.
struct AppHooks {
  // start-up, in the order they run
  void (*soundInit)();
  void (*loadFontLookup)();
  void (*ensureThemeFile)();
  void (*loadHighScores)();
  void (*nextCursorSet)();
  void (*seedRandom)(uint32_t seed);
  void (*openDisplay)();        // OpenDisplay(800, 600, 16) and point the Screen at the frame
  void (*loadFonts)();
  void (*loadDeck)(int deck);
  void (*setDefaultText)();
  void (*loadEffects)();
  void (*loadLocation)(int location);
  void (*loadMenuImages)();
  void (*clearPendingScore)();
  void (*createCursors)();      // clears the shape table and loads all cursors at window creation
  void (*selectCursorZero)();   // ResetInput: select cursor 0
  // main loop
  void (*clearFrame)();         // used in place of drawBackdrop while that is null
  void (*drawBackdrop)();
  void (*updateScene)(int draw);
  void (*drawLogo)();
  void (*frameDrawn)();         // the frame is whole: a high score offer kept for a frame end runs here
  int (*optionsOverlay)();
  void (*presentFrame)();
  void (*skipPresent)();  // a frame not shown: no present, the same pacing
  // drawn into the frame by PresentFrame, in this order, before the copy to the screen
  void (*drawCursor)();
  void (*drawTimerDisplay)();
  void (*keepStreams)();        // KeepThemePlaying, KeepAmbiencePlaying
  void (*soundUpdate)();
  // activity and exit
  void (*onReactivate)();       // the window came back to the foreground
  void (*beforeMessageBox)();   // e.g. make the box visible over a full-screen display
  void (*releaseDeck)();
  void (*freeMenuImages)();
  void (*freeLocation)();
  void (*soundShutdown)();
  void (*releaseDisplay)();
};
extern AppHooks Hooks;

// The process exit code when no window can be made (the one exit, ExitProgram, gives 1).
constexpr int kExitNoWindow = 3;
// The process exit code when the backend cannot start, after its one line saying why: the
// headless backend's session script missing, unreadable or wrong, or its options wrong.
constexpr int kExitBadStart = 2;

// Entry point behind main(): platform start, command line, start-up, main loop, exit. Returns
// 0 after answering --help or --version (on stdout, before any platform start); kExitBadStart
// when the backend cannot start (it says why); kExitNoWindow, after one line on stderr saying
// why, when no window could be created; otherwise it never returns. When no data root holds the game's content it
// says so (stderr and a box) and ends through ExitProgram.
int TavroMain(int argc, char** argv);
