// Headless backend: virtual clock, scripted messages and keys, in-memory surfaces, recorded message boxes.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/key_latch.h"
#include "platform/polled_messages.h"
#include "platform/present_pacing.h"
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

// Sits outside HeadlessState, so HeadlessReset leaves the count alone. It is atomic because other
// threads read it, while the state reached through S() has no locking.
std::atomic<int> gPolls{0};  // the message polls, read by tests from other threads

enum class EventKind { Move, LeftDown, LeftUp, RightDown, RightUp, Wheel, Key, Focus, Window, Shot, Close };
// One parsed script line. The meaning of a and b depends on the kind: Wheel keeps its direction in
// a (1 or -1), and only Shot uses file.
struct ScriptEvent {
  bool atFrame;      // due at a frame count, else at a virtual time
  uint32_t when;
  EventKind kind;
  int a = 0, b = 0;  // move x, y; key code, down; focus gained; window minimised
  std::string file;
};

// The green mask matters beyond describing the surface: PlatformUnlockAndFlip compares it with
// 0x07E0 to decide whether frames are stored as RGB565 or RGB555.
constexpr PlatformPixelFormat kFormat565 = {0, 16, 0xF800, 0x07E0, 0x001F};
// The game's frame, whose pixels script moves name.
constexpr long long kFrameWidth = 800, kFrameHeight = 600;

// The backend's state in one struct, so that HeadlessReset can restore the start state by
// assigning a fresh value; a new field therefore needs its start value here. Script events wait in
// script until Advance turns them into queued messages, key changes or flags. Presents copy pixels
// into last, which PNG writing and the frame comparison read.
struct HeadlessState {
  uint32_t clock = 0;
  PresentPacer pacer;
  int frames = 0;
  int shownFrames = 0;
  bool window = false;
  bool focused = true;
  bool minimised = false;
  bool pointerShown = true;
  KeyLatch keys;
  int buttons = 0;  // script's button flags for move messages
  MessageQueue queue;
  std::vector<std::string> boxes;
  std::vector<HeadlessUtterance> spoken;
  // surfaces
  bool fullAvailable = true;
  PlatformPixelFormat format = kFormat565;
  bool fullOpen = false;
  int fullW = 0, fullH = 0, fullPitch = 0;
  std::vector<uint16_t> back;
  int failLocks = 0;
  std::vector<uint16_t> windowed;
  int winW = 0, winH = 0;
  HeadlessFrame last;
  // script
  std::vector<ScriptEvent> script;
  // Index of the first script event not yet delivered; it equals script.size() when none are left.
  size_t next = 0;
  bool scripted = false;
  // Frame count at which the script's own closing message is due; -1 means none is pending.
  int closeAtFrame = -1;
  int frameCap = 0;
  void (*presentHook)() = nullptr;
  // Keeps the frame cap from queueing a close on each later call to Advance.
  bool capClosed = false;
};

// The function-local static is built on first use, so callers need not care about initialisation
// order between source files.
HeadlessState& S() {
  static HeadlessState s;
  return s;
}

void Push(MessageKind k, int x = 0, int y = 0, int flags = 0, int key = 0) {
  S().queue.push_back(PlatformMessage{k, x, y, flags, key});
}

// The closes the backend makes by itself (script end, frame cap) also let go of every key,
// so that the exit never waits on a key the script left down.
void PushClose() {
  S().keys.ReleaseAll();
  Push(MessageKind::Close);
}

// Carries out one due event. Button and key state change before the matching message is queued, so
// a reader of the message finds the state already up to date.
void Apply(const ScriptEvent& e) {
  HeadlessState& s = S();
  switch (e.kind) {
    // Moves carry the buttons held at that point of the script: after ldown, a move has flags 1;
    // after ldown and rdown, flags 3.
    case EventKind::Move: Push(MessageKind::MouseMove, e.a, e.b, s.buttons); break;
    case EventKind::LeftDown: s.buttons |= 1; Push(MessageKind::LeftDown); break;
    case EventKind::LeftUp: s.buttons &= ~1; Push(MessageKind::LeftUp); break;
    case EventKind::RightDown: s.buttons |= 2; Push(MessageKind::RightDown); break;
    case EventKind::RightUp: s.buttons &= ~2; Push(MessageKind::RightUp); break;
    case EventKind::Wheel: Push(MessageKind::Wheel, 0, 0, e.a); break;
    case EventKind::Key:
      if (e.b) s.keys.Press(e.a);
      else s.keys.Release(e.a);
      Push(e.b ? MessageKind::KeyDown : MessageKind::KeyUp, 0, 0, 0, e.a);
      break;
    // Focus and window events only set flags and queue no message; the program sees them through
    // PlatformWindowActive and PlatformWindowMinimised.
    case EventKind::Focus: s.focused = e.a != 0; break;
    case EventKind::Window: s.minimised = e.a != 0; break;
    // Captures the last frame that was sent, so while minimised it still writes the earlier
    // picture. A failed write is reported and the script goes on.
    case EventKind::Shot:
      if (!HeadlessWritePng(e.file.c_str())) std::fprintf(stderr, "tavro-headless: cannot write %s\n", e.file.c_str());
      break;
    // Unlike PushClose, a scripted close leaves held keys down.
    case EventKind::Close: Push(MessageKind::Close); break;
  }
}

// Delivers every script event that is due, and the end-of-script and frame-cap closes.
void Advance() {
  HeadlessState& s = S();
  // Events run strictly in script order: the first one not yet due holds back those after it, even
  // if their own time has come.
  while (s.next < s.script.size()) {
    const ScriptEvent& e = s.script[s.next];
    bool due = e.atFrame ? static_cast<uint32_t>(s.frames) >= e.when : s.clock >= e.when;
    if (!due) break;
    ++s.next;
    Apply(e);
    // Leaves the program two more presents to react to the last event: delivered at frame 10, it
    // schedules the close for frame 12.
    if (s.next == s.script.size()) s.closeAtFrame = s.frames + 2;
  }
  if (s.scripted && s.closeAtFrame >= 0 && s.frames >= s.closeAtFrame) {
    // Cleared before the close is queued, so it is sent once.
    s.closeAtFrame = -1;
    PushClose();
  }
  if (s.frameCap > 0 && s.frames >= s.frameCap) {
    if (!s.capClosed) {
      s.capClosed = true;
      std::fprintf(stderr, "tavro-headless: frame cap %d reached, closing\n", s.frameCap);
      // The first close asks politely. If 600 more frames are presented after the cap, the branch
      // below ends the process: with a cap of 20000, that is at frame 20600.
      PushClose();
    } else if (s.frames >= s.frameCap + 600) {
      std::fprintf(stderr, "tavro-headless: program did not close after the frame cap\n");
      // _Exit skips destructors and atexit handlers, so a program that ignores the close cannot
      // hold up the end through them.
      std::_Exit(2);
    }
  }
}

}  // namespace

// ---- test controls ---------------------------------------------------------------------------

void HeadlessReset() { S() = HeadlessState(); }
void HeadlessPushMessage(const PlatformMessage& m) { S().queue.push_back(m); }
// The code is masked to 0..255 before it reaches the latch. No KeyDown or KeyUp message is queued,
// unlike a script's key event.
void HeadlessSetKey(int vk, bool down) {
  if (down) S().keys.Press(vk & 255);
  else S().keys.Release(vk & 255);
}
void HeadlessSetFocus(bool focused) { S().focused = focused; }
void HeadlessSetMinimised(bool minimised) { S().minimised = minimised; }
bool HeadlessPointerShown() { return S().pointerShown; }
int HeadlessShownFrameCount() { return S().shownFrames; }
// Moves only the clock. Script events that become due wait for the next message poll or finished
// present.
void HeadlessAdvance(uint32_t ms) { S().clock += ms; }
void HeadlessSetFullScreen(bool available, const PlatformPixelFormat& format) {
  S().fullAvailable = available;
  S().format = format;
}
// The count is used up by PlatformLockBackSurface, and only while the full screen is open.
void HeadlessFailNextLocks(int count) { S().failLocks = count; }
void HeadlessSetPresentHook(void (*hook)()) { S().presentHook = hook; }
int HeadlessFrameCount() { return S().frames; }
const HeadlessFrame& HeadlessLastFrame() { return S().last; }
const std::vector<std::string>& HeadlessMessageBoxes() { return S().boxes; }
const std::vector<HeadlessUtterance>& HeadlessSpoken() { return S().spoken; }
void HeadlessSetFrameCap(int frames) { S().frameCap = frames; }

bool HeadlessWritePng(const char* path) {
  const HeadlessFrame& f = S().last;
  if (f.width <= 0 || f.height <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(f.width) * f.height * 3);
  // One index serves both arrays because Show stores rows without padding.
  for (size_t i = 0; i < f.pixels.size(); ++i) {
    uint16_t v = f.pixels[i];
    int r, g, b;
    if (f.is565) {
      r = (v >> 11) & 31; g = (v >> 5) & 63; b = v & 31;
      // Widens by repeating the top bits in the low ones, so full intensity stays full: 63 becomes
      // 252 | 3 = 255, and 0 stays 0. The 5-bit channels do the same, 31 becoming 248 | 7 = 255.
      g = (g << 2) | (g >> 4);
    } else {
      r = (v >> 10) & 31; g = (v >> 5) & 31; b = v & 31;
      g = (g << 3) | (g >> 2);
    }
    rgb[i * 3] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgb[i * 3 + 1] = static_cast<uint8_t>(g);
    rgb[i * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
  }
  return WritePngFile(path, f.width, f.height, rgb.data());
}

// Parses into a local list and installs it only after the last line is accepted, so a malformed
// script leaves the current one in place.
bool HeadlessParseScript(const std::string& text, std::string* error) {
  std::vector<ScriptEvent> events;
  std::istringstream in(text);
  std::string line;
  // The time carries over from line to line. Events before any time line are due at frame 0, which
  // means at the first poll or present.
  bool atFrame = true;
  uint32_t when = 0;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string word;
    if (!(ls >> word) || word[0] == '#') continue;
    // Returns false so that callers can report and leave in one statement. Skipped blank and
    // comment lines still count in the line number.
    auto fail = [&](const std::string& what) {
      if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    if (word == "@frame" || word == "@time") {
      long long v;  // 64 bits on every system: `long` has 32 on Windows
      if (!(ls >> v) || v < 0) return fail("expected a number after @frame/@time");
      atFrame = word == "@frame";
      when = static_cast<uint32_t>(v);
      // An event may follow on the same line, as in "@frame 5 move 10 20"; word then holds "move"
      // and is handled below.
      if (!(ls >> word)) continue;  // a bare time line sets the time of the lines that follow
    }
    ScriptEvent e{atFrame, when, EventKind::Close, 0, 0, {}};
    if (word == "move") {
      e.kind = EventKind::Move;
      long long x, y;
      if (!(ls >> x >> y)) return fail("move needs x and y");
      // Frame pixels: a script cannot put the pointer outside the frame.
      e.a = static_cast<int>(x < 0 ? 0 : (x >= kFrameWidth ? kFrameWidth - 1 : x));
      e.b = static_cast<int>(y < 0 ? 0 : (y >= kFrameHeight ? kFrameHeight - 1 : y));
    } else if (word == "ldown") e.kind = EventKind::LeftDown;
    else if (word == "lup") e.kind = EventKind::LeftUp;
    else if (word == "rdown") e.kind = EventKind::RightDown;
    else if (word == "rup") e.kind = EventKind::RightUp;
    else if (word == "wheel") {
      // "wheel" or "wheel down": one notch towards the user; "wheel up": one away from the user.
      e.kind = EventKind::Wheel;
      e.a = -1;
      std::string dir;
      if (ls >> dir) {
        if (dir != "down" && dir != "up") return fail("wheel takes up or down");
        e.a = dir == "up" ? 1 : -1;
      }
    }
    else if (word == "key") {
      std::string dir;
      e.kind = EventKind::Key;
      // The code is read as a decimal number: "key 13 down" gives a = 13 and b = 1.
      if (!(ls >> e.a >> dir) || e.a < 0 || e.a > 255 || (dir != "down" && dir != "up"))
        return fail("key needs a code 0-255 and down or up");
      e.b = dir == "down";
    } else if (word == "focus") {
      std::string dir;
      e.kind = EventKind::Focus;
      if (!(ls >> dir) || (dir != "lost" && dir != "gained")) return fail("focus needs lost or gained");
      e.a = dir == "gained";
    } else if (word == "window") {
      std::string state;
      e.kind = EventKind::Window;
      if (!(ls >> state) || (state != "minimised" && state != "restored"))
        return fail("window needs minimised or restored");
      e.a = state == "minimised";
    } else if (word == "shot") {
      e.kind = EventKind::Shot;
      // Reading stops at white space, so a file name cannot contain spaces.
      if (!(ls >> e.file)) return fail("shot needs a file name");
    } else if (word == "close") e.kind = EventKind::Close;
    else return fail("unknown event '" + word + "'");
    events.push_back(e);
  }
  S().script = std::move(events);
  S().next = 0;
  S().scripted = true;
  // An empty script has no last event to schedule the close in Advance, so it is set here, at
  // frame 2.
  if (S().script.empty()) S().closeAtFrame = 2;
  return true;
}

bool HeadlessLoadScript(const char* path) {
  // Read as raw bytes. Carriage returns do no harm, since the parser's word reading treats them as
  // white space.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "tavro-headless: cannot read script %s\n", path);
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  std::string err;
  if (!HeadlessParseScript(ss.str(), &err)) {
    std::fprintf(stderr, "tavro-headless: %s: %s\n", path, err.c_str());
    return false;
  }
  return true;
}

// ---- platform interface ------------------------------------------------------------------------

namespace {

constexpr const char kHeadlessUsageLine[] = "usage: tavro-headless [--max-frames N] SCRIPT [game options...]\n";
constexpr const char kHeadlessUsage[] =
    "usage: tavro-headless [--max-frames N] SCRIPT [game options...]\n"
    "       tavro-headless --help | --version\n"
    "Runs the game on a virtual clock with no display, driven by a session script.\n"
    "\n"
    "  --max-frames N  closes the window once N frames were presented (default 20000)\n"
    "  SCRIPT          the session script: one event a line (see README)\n"
    "  game options    passed to the game: -G<mode>, -T<n>\n"
    "  --help          prints this text and exits\n"
    "  --version       prints the version and exits\n"
    "\n"
    "TAVRO_AUDIO_CAPTURE=FILE.wav writes everything the program mixed to FILE.wav at exit.\n"
    "TAVRO_SPEECH_LOG=FILE appends each utterance to FILE: frames presented, a tab, the text.\n"
    "\n"
    "Exit status: 1 the game's normal end; 2 a script that cannot be read or has an error, or a\n"
    "bad option (after one line saying which, and where); 0 after --help or --version.\n";
constexpr ProgramInfo kHeadlessInfo{"tavro-headless", kHeadlessUsage, nullptr};

}  // namespace

const ProgramInfo* PlatformProgramInfo() { return &kHeadlessInfo; }

void PlatformWriteInfo(const char* text) { std::fputs(text, stdout); }

// Takes this program's own options up to the first argument without a leading "--", which is the
// script, and passes what follows to the game. With "--max-frames 50 s.txt -T2" the game gets the
// program path and "-T2".
bool PlatformInit(int argc, char** argv) {
  int i = 1;
  int cap = 20000;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--max-frames") && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      // Rejects no digits at all, trailing characters such as "12x", and values out of range; the
      // upper limit also keeps the cast to int exact.
      if (end == argv[i] || *end || n < 1 || n > 100000000) {
        std::fprintf(stderr, "tavro-headless: --max-frames needs a whole number from 1 to 100000000, not '%s'\n",
                     argv[i]);
        return false;
      }
      cap = static_cast<int>(n);
    } else {
      std::fputs(kHeadlessUsageLine, stderr);
      return false;
    }
  }
  if (i >= argc) {
    std::fputs(kHeadlessUsageLine, stderr);
    return false;
  }
  if (!HeadlessLoadScript(argv[i])) return false;
  HeadlessSetFrameCap(cap);
  // The program path stays first; the script is not part of the game's command line.
  std::vector<char*> rest;
  rest.push_back(argv[0]);
  for (int k = i + 1; k < argc; ++k) rest.push_back(argv[k]);
  PlatformSetCommandLine(static_cast<int>(rest.size()), rest.data());
  return true;
}

void PlatformExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

const char* PlatformNoWindowReason() { return ""; }  // its window is always made

// The arguments are ignored. Until this is called the window counts as neither active nor
// minimised.
bool PlatformCreateWindow(const char*, WindowKind, int, int) {
  S().window = true;
  return true;
}
void PlatformFocusWindow() { S().focused = true; }

// Due script events are delivered before the queue is handed out, so the caller finds them in this
// same poll. The reference is to the live queue, not a copy.
MessageQueue& PollMessages() {
  ++gPolls;
  Advance();
  return S().queue;
}

int HeadlessMessagePolls() { return gPolls.load(); }

// Does not deliver script events itself: a scripted key shows here only after a message poll or a
// finished present.
int PlatformKeyState(int vk) { return S().keys.Poll(vk); }
bool PlatformWindowActive() { return S().window && S().focused && !S().minimised; }
bool PlatformWindowMinimised() { return S().window && S().minimised; }
void PlatformShowPointer(bool show) { S().pointerShown = show; }
void PlatformMessageBox(const char* text, const char*) { S().boxes.emplace_back(text); }
void PlatformSetModalService(void (*)(bool)) {}  // no modal loops here

// Boxes are recorded, not shown; there are no modal loops; focus and minimising come from the
// script, which stands for the system.
bool PlatformHasFeature(PlatformFeature feature) {
  switch (feature) {
    case PlatformFeature::MinimisedQuery: return true;
    case PlatformFeature::FocusRequest: return true;
    case PlatformFeature::MessageBoxes:
    case PlatformFeature::ModalLoops:
    case PlatformFeature::Speech: return false;
  }
  return false;
}

void PlatformSpeak(const char* utterance, bool) {
  if (!utterance) return;
  HeadlessState& s = S();
  s.spoken.push_back(HeadlessUtterance{s.frames, utterance});
  const char* log = std::getenv("TAVRO_SPEECH_LOG");
  if (!log || !*log) return;
  // Opened and closed for each utterance, so lines already written survive an abrupt end. If the
  // file cannot be opened, the utterance is still kept in spoken.
  if (std::FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "%d\t%s\n", s.frames, utterance);
    std::fclose(f);
  }
}

void PlatformSpeakBox(const char* utterance, bool asked) { PlatformSpeak(utterance, asked); }

uint32_t PlatformTicks() { return S().clock; }
// Waiting jumps the clock to the deadline and never moves it back. Unsigned subtraction keeps this
// right when the clock wraps: since 0xFFFFFFF0 and clock 5 are 21 ms apart, so a wait of 30 sets
// the clock to 14.
void PlatformWaitUntil(uint32_t since, uint32_t ms) {
  if (S().clock - since < ms) S().clock = since + ms;
}

bool PlatformOpenFullScreen(int width, int height, int bitsPerPixel) {
  HeadlessState& s = S();
  if (!s.fullAvailable || bitsPerPixel != 16 || width <= 0 || height <= 0) return false;
  s.fullOpen = true;
  s.fullW = width;
  s.fullH = height;
  s.fullPitch = width * 2 + 32;  // a pitch wider than the row, as real surfaces may have
  // The pitch is in bytes and the buffer in 16-bit pixels: width 800 gives 1632 bytes, or 816
  // pixels a row.
  s.back.assign(static_cast<size_t>(s.fullPitch / 2) * height, 0);
  return true;
}
PlatformPixelFormat PlatformFullScreenFormat() { return S().format; }
// The pitch handed out is in bytes. The pointer leads into back, so it is good only until the full
// screen is closed or opened again.
bool PlatformLockBackSurface(uint16_t** pixels, int* pitch) {
  HeadlessState& s = S();
  if (!s.fullOpen) return false;
  if (s.failLocks > 0) {
    --s.failLocks;
    return false;
  }
  *pixels = s.back.data();
  *pitch = s.fullPitch;
  return true;
}
namespace {

// A present of `height` rows of `width` pixels, `pitch` pixels apart: nothing reaches the
// window while it is minimised, and pixels are sent only when the frame shown changes.
void Show(const uint16_t* rows, int width, int height, int pitch, bool is565) {
  HeadlessState& s = S();
  // Recorded before the early returns, so the pacer hears of presents that send nothing; Sent
  // follows only when pixels were copied.
  s.pacer.Asked();
  if (s.minimised) return;
  HeadlessFrame& last = s.last;
  // Size and format are compared first; only when they match are the stored rows read, which keeps
  // the indexing below within last.pixels.
  bool same = last.width == width && last.height == height && last.is565 == is565;
  for (int y = 0; same && y < height; ++y)
    same = std::memcmp(&last.pixels[static_cast<size_t>(y) * width], rows + static_cast<size_t>(y) * pitch,
                       static_cast<size_t>(width) * 2) == 0;
  if (same) return;
  last.width = width;
  last.height = height;
  last.is565 = is565;
  // Stored with stride equal to width, dropping the padding of the source rows.
  last.pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&last.pixels[static_cast<size_t>(y) * width], rows + static_cast<size_t>(y) * pitch,
                static_cast<size_t>(width) * 2);
  s.pacer.Sent();
  ++s.shownFrames;
}

}  // namespace

void PlatformUnlockAndFlip() {
  HeadlessState& s = S();
  // Halves the byte pitch because Show counts pixels. The back buffer is copied rather than
  // swapped, so its contents remain for the next lock.
  if (s.fullOpen) Show(s.back.data(), s.fullW, s.fullH, s.fullPitch / 2, s.format.greenMask == 0x07E0);
}
void PlatformFillFullScreen(uint16_t colour) {
  HeadlessState& s = S();
  // Fills the row padding too, which Show never reads. With the full screen closed the buffer is
  // empty and nothing is shown.
  std::fill(s.back.begin(), s.back.end(), colour);
  PlatformUnlockAndFlip();
}
void PlatformRestoreSurfaces() {}
void PlatformCloseFullScreen() {
  S().fullOpen = false;
  S().back.clear();
}

// Rows are packed, with a pitch equal to width. The returned pointer holds until the frame is
// closed or opened again.
uint16_t* PlatformOpenWindowedFrame(int width, int height) {
  HeadlessState& s = S();
  if (width <= 0 || height <= 0) return nullptr;
  s.winW = width;
  s.winH = height;
  s.windowed.assign(static_cast<size_t>(width) * height, 0);
  return s.windowed.data();
}
void PlatformBlitWindowed() {
  HeadlessState& s = S();
  // The windowed frame is always taken as RGB555, hence the false.
  if (!s.windowed.empty()) Show(s.windowed.data(), s.winW, s.winH, s.winW, false);
}
void PlatformCloseWindowedFrame() {
  S().windowed.clear();
  S().windowed.shrink_to_fit();
}

// Ends a present, whether or not Show sent pixels. The count rises before Advance, so an "@frame
// 1" event is delivered at the end of the first present, and the hook runs last to see its
// effects.
void PlatformFinishPresent() {
  HeadlessState& s = S();
  s.pacer.Finish();
  ++s.frames;
  Advance();
  if (s.presentHook) s.presentHook();
}
