// Platform interface: process, window and messages, keys and focus, message boxes, clock, pages, files, display surfaces.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- process -------------------------------------------------------------------------------
// Takes what the backend needs from argv (the headless backend takes the session script) and
// builds the process command line. Returns false when the backend cannot start (a bad session
// script); a machine without a display starts, and PlatformCreateWindow then fails.
bool PlatformInit(int argc, char** argv);
// The whole command line, program path first: argv[0] in double quotes when it holds a blank,
// then every argument after one blank. Empty before PlatformInit.
const char* PlatformCommandLine();
// Builds the command line from argv as PlatformInit does (exposed for tests).
void PlatformSetCommandLine(int argc, char** argv);
// What --help and --version answer with where it is not the game's own text with XDG's data
// folders. Null for that (the SDL and web backends); the headless backend gives tavro-headless's
// name and usage; the Win32 backend the game's own name and usage (both null) with the paragraph
// on where a Windows game keeps its data.
struct ProgramInfo {
  const char* name;     // null: "tavro"
  const char* usage;    // the whole usage text; null: the game's own
  const char* folders;  // the game's usage ends with this paragraph on its data folders; null: XDG's
};
const ProgramInfo* PlatformProgramInfo();
// Writes the answer to --help or --version to standard output, where the user who asked reads
// it: a program without a console of its own, started from one, writes into that console.
void PlatformWriteInfo(const char* text);
// Shuts the backend down and ends the process with `code`. Never returns.
[[noreturn]] void PlatformExit(int code);

// ---- what a backend can do -------------------------------------------------------------------
// What some backends lack. A call whose feature is missing does what its comment says for that
// case and nothing else, so the game and the tests can ask instead of guessing.
enum class PlatformFeature : uint8_t {
  MinimisedQuery,  // PlatformWindowMinimised learns from the system when the window is minimised
                   // or hidden (not on a display server that never says so)
  MessageBoxes,    // PlatformMessageBox shows a box that a person dismisses (the headless backend
                   // records the text; a video driver that shows nothing has no boxes)
  ModalLoops,      // the system may hold the thread in loops of its own, where the modal service
                   // runs (PlatformSetModalService)
  FocusRequest,    // PlatformFocusWindow gives the window the keyboard focus (a page cannot take
                   // it: the player gives it)
  Speech,          // PlatformSpeak hands utterances to the system's speech (the headless backend
                   // records them); a machine without speech still drops them, saying so once
};
// True when the backend, as it runs now (its video driver, its display), has the feature.
bool PlatformHasFeature(PlatformFeature feature);

// ---- window and messages -------------------------------------------------------------------
enum class WindowKind {
  FullScreen,  // desktop-size full-screen window showing the frame scaled and letterboxed
  Bordered,    // bordered window with a client area of the given size
  Popup,       // borderless window of the given size
};
// Why the last PlatformCreateWindow made no window, in a few words ("no display could be opened
// (tried: x11, KMSDRM)"); "" when the backend cannot tell.
const char* PlatformNoWindowReason();
// Creates the one window titled `title`. Returns false when no window could be made.
bool PlatformCreateWindow(const char* title, WindowKind kind, int width, int height);
// Gives the window the keyboard focus (nothing without PlatformFeature::FocusRequest).
void PlatformFocusWindow();

enum class MessageKind : uint8_t {
  None, MouseMove, LeftDown, LeftUp, RightDown, RightUp, Wheel, KeyDown, KeyUp,
  Close, Destroy, NonClientDestroy, Paint,
};
struct PlatformMessage {
  MessageKind kind;
  int x, y;    // MouseMove: position in frame pixels
  int flags;   // MouseMove: button flags, 1 left, 2 right; Wheel: notches, positive away from the user
  int key;     // KeyDown/KeyUp: virtual-key code
};
// True when a message is waiting; does not remove it and never waits. On Windows the waiting
// message may be one of the system's that becomes no program message.
bool PlatformPeekMessage();
// Removes the next waiting message into *out; false (and kind None) when none is waiting.
// Messages come in the order the system sent them; a full queue drops input, never a close.
bool PlatformGetMessage(PlatformMessage* out);
// 0x8000 while the key with virtual-key code `vk` (0..255) is down, else 0. A key pressed and
// released since the last read of it reads down once.
int PlatformKeyState(int vk);
// True when the window exists, is the active window and has the keyboard focus.
bool PlatformWindowActive();
// True while the window is minimised or hidden and shows nothing, so frames need not be drawn;
// presents send nothing then. Always false without PlatformFeature::MinimisedQuery.
bool PlatformWindowMinimised();
// Shows or hides the system pointer over the window.
void PlatformShowPointer(bool show);
// Shows `text` in a modal box captioned `caption` and returns after the box is dismissed;
// without PlatformFeature::MessageBoxes it returns at once (the caller writes the text to
// stderr itself). A close request to the window ends a box that is up; on Windows none is
// shown after one, as the program leaves at its next pump.
void PlatformMessageBox(const char* text, const char* caption);
// Sets the function the backend calls every 20 ms or so while the system holds the thread in
// a modal loop of its own (a window drag, the system menu, a message box), where the program's
// loop cannot run; null for none. `inBox` is true during a message box. The function must not
// pump messages; without PlatformFeature::ModalLoops it is never called.
void PlatformSetModalService(void (*service)(bool inBox));

// ---- speech --------------------------------------------------------------------------------
// Hands one short utterance (printable ASCII, one line) to the system's speech and returns at
// once; a new utterance cuts off what the game said before that is still being spoken. Where a
// screen reader runs it is the reader that says it: the browser's live region beside the canvas
// (always filled), UI Automation notifications on Windows while SPI_GETSCREENREADER is set,
// speech-dispatcher on Linux while GNOME's screen-reader-enabled setting is on. `asked` (the
// player started the game with --speak) also speaks where no reader runs: SAPI on Windows,
// speech-dispatcher on Linux, the browser's speech synthesis. Where the system has no speech the
// utterance is dropped, with at most one line about it on stderr in the whole run. The headless
// backend records each utterance with the number of frames presented before it.
void PlatformSpeak(const char* utterance, bool asked);
// Hands the words of a message box the program is about to show (its caption and text as one
// utterance) to the system's speech and returns at once, as PlatformSpeak does, but leaves to
// a screen reader what it reads of the box itself: where readers read the real box (a Windows
// MessageBox, the browser's alert) only the speech `asked` for where no reader runs says it
// (SAPI while SPI_GETSCREENREADER is clear; the browser's speech synthesis, not the live
// region); SDL's own box, which no reader sees, is said through speech-dispatcher as
// PlatformSpeak says an utterance. The headless backend records it as an utterance.
void PlatformSpeakBox(const char* utterance, bool asked);

// ---- clock and memory ----------------------------------------------------------------------
// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t PlatformTicks();
// Returns once PlatformTicks() - since >= ms; sleeps (real clock) or advances (virtual clock).
void PlatformWaitUntil(uint32_t since, uint32_t ms);
// Reserves and commits `size` zero-filled bytes of page memory; null on failure.
void* PlatformPageAlloc(size_t size);
// Releases page memory from PlatformPageAlloc; false on failure.
bool PlatformPageFree(void* p, size_t size);

// ---- files ---------------------------------------------------------------------------------
constexpr int kMaxNameLength = 255;
// Maps a program file name (relative, backslashes or slashes, any case) to a path on disk.
// Every component is matched without regard to case; with `create` a missing last component
// keeps the name as given. The name must lie inside the "data" folder of the working
// directory after "." and ".." are resolved; absolute names, drive letters, names that climb
// out and names over 255 characters are refused. What it leads to on disk, every link
// followed, must lie inside that folder too (a "data" that is itself a link is followed):
// a name leading out through a link, or into a dangling link, is refused. Returns false when
// refused or not found. Every file call below resolves its names this way.
// When the working directory holds no "data" folder (an installed game), "data" stands for two
// roots instead, each confined the same way: the user's own folder, looked up first, and the
// installed read-only content; with `create` the user's folder alone. `out` then receives an
// absolute path.
bool PlatformResolvePath(const char* name, bool create, char* out, size_t capacity);
// Fixes the two roots of an installed game (absolute paths; "" for none). Null for either
// finds it again at its next use: the user's folder from XDG_DATA_HOME or HOME
// ($XDG_DATA_HOME/tavro/data, by default ~/.local/share/tavro/data), the installed content
// beside the running program (../share/games/tavro/data from its folder), else under the
// prefix it was built for.
void PlatformSetDataRoots(const char* user, const char* installed);

// The absolute path on disk a write of the program name goes to: in the working directory's
// data folder, or for an installed game in the user's folder, whether or not that folder exists
// or can be made (the real folder that would receive it, else the root and the rest of the name
// as given). False when the name is refused, or the installed game has no user folder: `out`
// then holds why, in a few words ("HOME is not set"), or "" for a refused name.
bool PlatformWritePath(const char* name, char* out, size_t capacity);
// The absolute path on disk of what the program name leads to; for a missing one, where a write
// of it goes (PlatformWritePath, with its false and its reason).
bool PlatformDiskPath(const char* name, char* out, size_t capacity);
// False when a data root holds the game's content (its fonts folder holds font1.tga, its twin
// or fontlook.bin). Otherwise true, with `out` holding one plain sentence: that no content was
// found, every folder looked in, and what to do (unpack the whole zip on Windows, run the
// set-up elsewhere).
bool PlatformMissingContent(char* out, size_t capacity);

// Size of the named regular file when it can be opened for reading, else -1. Anything but a
// regular file (folder, FIFO, socket, device) counts as missing and is never opened, so the
// call never waits on another program. Allocation-free when the name's case matches the disk.
// In the browser page an installed file not yet fetched is fetched first once the first frame
// is shown (the game opens what it sizes), and one that cannot be fetched counts as missing.
int64_t PlatformFileSize(const char* name);
// What tells one version of a file from another without opening it.
struct PlatformFileStamp {
  uint64_t size;
  int64_t changedNs;  // last modification, ns since 1970-01-01 UTC
};
// The stamp of the named regular file (links followed) from its directory entry alone: the file
// is not opened. False when there is no regular file. Allocation-free when the name's case
// matches the disk.
bool PlatformStampFile(const char* name, PlatformFileStamp* out);

struct PlatformFile;
// Opens a program file name for binary reading; null when it cannot be opened or is no regular
// file (as for PlatformFileSize).
PlatformFile* PlatformOpenRead(const char* name);
// PlatformOpenRead for a file another program may hold for a moment (a backup program or a
// virus scanner on Windows): a held file is tried again for about 0.6 s. *present is set when
// a regular file is there whether or not it could be opened, so that a file that cannot be
// read is told from a missing one.
PlatformFile* PlatformOpenReadWaiting(const char* name, bool* present);
// Size of an open file in bytes.
uint64_t PlatformFileLength(PlatformFile* f);
// Reads up to `count` bytes; returns the bytes read.
size_t PlatformRead(PlatformFile* f, void* dst, size_t count);
// Reads the next line including its line end, at most capacity-1 chars, terminated; null at end.
char* PlatformReadLine(PlatformFile* f, char* buffer, int capacity);
void PlatformClose(PlatformFile* f);
// Replaces the named file atomically with `length` bytes (temporary file in the same folder,
// flushed to disk, renamed over the destination); the replaced file keeps its permissions, a
// new one gets 0644. A file this process may not write, or whose owner may not (a read-only
// file, also for a superuser), is not replaced. False leaves the old file untouched. In the
// user's folder of an installed game, that folder and the folders the name needs are created
// first (names as given).
bool PlatformWriteFileAtomic(const char* name, const void* data, size_t length);
// Replaces dst with a copy of src the same atomic way, with the same rules; false when either
// name is refused, src cannot be read or dst cannot be written.
bool PlatformCopyFile(const char* src, const char* dst);
struct PlatformLock;
// An exclusive lock, between processes, over the updates of the named data file, held through
// an empty lock file beside it (".NAME.lock" in the same folder, made when missing and left in
// place; one that is a link, folder or anything but a plain file is refused, never followed).
// Waits up to `waitMs` while another holds it; ends with PlatformUnlockData or with the
// process. Null when the name is refused, the lock file cannot be made or is refused, or the
// wait runs out: then *held (if given) is set, another still holding the lock.
PlatformLock* PlatformLockData(const char* name, int waitMs, bool* held = nullptr);
// Releases a lock from PlatformLockData; null is ignored.
void PlatformUnlockData(PlatformLock* lock);
// Bare names of the entries (files and folders, not "." or "..", nor links leading out of the
// data folder or nowhere) matching the wildcard pattern's last component (* and ?, any case),
// sorted by name, at most maxSlots stored into slots of 256 chars. Returns the number stored;
// 0 when the folder is missing or refused. For an installed game: the entries of the folder in
// both roots, a name in the installed content left out when the user's folder has it in any case.
int PlatformFindFiles(const char* pattern, char (*slots)[256], int maxSlots);
// Calls visit(context, name) for every entry PlatformFindFiles lists, in its order and without its
// cap; returns the number visited (0 for a missing or refused folder).
int PlatformVisitFiles(const char* pattern, void (*visit)(void* context, const char* name), void* context);
// Case-insensitive wildcard match of `name` against `pattern` (* any run, ? any one char).
bool PlatformWildcardMatch(const char* pattern, const char* name);

// ---- display -------------------------------------------------------------------------------
struct PlatformPixelFormat {
  uint32_t fourCC;
  uint32_t bitsPerPixel;
  uint32_t redMask, greenMask, blueMask;
};
// Opens the full-screen path with a width x height x 16 back surface. False on failure, for any
// other depth, and on the SDL and Win32 backends in a window not made WindowKind::FullScreen.
bool PlatformOpenFullScreen(int width, int height, int bitsPerPixel);
// The pixel format of the full-screen surface.
PlatformPixelFormat PlatformFullScreenFormat();
// Locks the back surface: pixel pointer and row pitch in bytes. False while it cannot be locked.
bool PlatformLockBackSurface(uint16_t** pixels, int* pitch);
// Unlocks the back surface and shows it: what changed since the last flip, as for
// PlatformBlitWindowed (does not wait for the display).
void PlatformUnlockAndFlip();
// Fills the whole full-screen surface with an RGB565 colour and shows it.
void PlatformFillFullScreen(uint16_t colour);
// Restores lost full-screen surface memory (no-op when nothing was lost) and makes the next
// present of either path send the whole frame.
void PlatformRestoreSurfaces();
void PlatformCloseFullScreen();
// Opens the windowed path: a top-down RGB555 frame of width x height (width even: on Windows
// its rows must fill whole bitmap rows) owned by the platform, without row padding. Returns its
// zeroed pixels, or null on failure.
uint16_t* PlatformOpenWindowedFrame(int width, int height);
// Shows the windowed frame in the window: what changed since the last present (the whole
// frame after an expose, a resize, a return to the foreground or a mode change).
void PlatformBlitWindowed();
void PlatformCloseWindowedFrame();
// The least time from the end of one present to the end of the next, on every backend: a loop
// that presents as fast as it can never spins a core, and the virtual clock of the headless
// backend moves by it.
constexpr uint32_t kPresentSpacingMs = 16;
// Ends one present, or stands for a frame not shown (minimised): waits for the compositor's
// refresh where the system offers that (Windows with composition), then until kPresentSpacingMs
// after the previous end.
void PlatformFinishPresent();
