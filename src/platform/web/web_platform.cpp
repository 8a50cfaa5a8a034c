// Web backend: the page as the window, input from the page's events, the browser clock, the frame put on a canvas.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/key_latch.h"
#include "platform/letterbox.h"
#include "platform/polled_messages.h"
#include "platform/platform.h"
#include "platform/present_pacing.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_files.h"

// The page's side of the file hooks (tavro_web.js): synchronous tests, and the waits, which
// Asyncify unwinds to the browser and back.
EM_JS(int, WebNeedsFetch, (const char* path), { return TavroWeb.needsFetch(UTF8ToString(path)) ? 1 : 0; });
EM_JS(int, WebSizeState, (const char* path), { return TavroWeb.sizeState(UTF8ToString(path)); });
EM_ASYNC_JS(int, WebFetchContent, (const char* path), { return await TavroWeb.fetchInstalled(UTF8ToString(path), true); });
EM_JS(void, WebFirstFrame, (), { TavroWeb.firstFrame(); });
EM_JS(int, WebCopyLater, (const char* src, const char* dst),
      { return TavroWeb.copyLater(UTF8ToString(src), UTF8ToString(dst)) ? 1 : 0; });
EM_ASYNC_JS(int, WebLockShared, (const char* lockPath, int waitMs),
            { return await TavroWeb.lockShared(UTF8ToString(lockPath), waitMs); });
EM_ASYNC_JS(void, WebUnlockShared, (const char* lockPath), { await TavroWeb.unlockShared(UTF8ToString(lockPath)); });

namespace {

bool ContentAtHand(const char* path) { return !WebNeedsFetch(path) || WebFetchContent(path) != 0; }
// Sized from the manifest (0), fetched first (1), or missing: it could not be fetched (-1).
bool ContentSized(const char* path) {
  const int state = WebSizeState(path);
  return state == 0 || (state > 0 && WebFetchContent(path) != 0);
}
bool CopyInBackground(const char* src, const char* dst) { return WebCopyLater(src, dst) != 0; }
bool LockTaken(const char* lockPath, int waitMs) { return WebLockShared(lockPath, waitMs) != 0; }
void LockReleasing(const char* lockPath) { WebUnlockShared(lockPath); }


// Where the page keeps its files: the content packed with the page, and the user's folder
// kept in IndexedDB (the glue mounts it before the program starts).
constexpr char kUserRoot[] = "/user/data";
constexpr char kInstalledRoot[] = "/tavro/data";
// Page positions at or below this mean the pointer left the picture (a touch ended).
constexpr int kPointerAway = -10000;
// Rows compared at a time against the last shown frame.
constexpr int kBandRows = 8;

struct WebState {
  bool window = false;
  MessageQueue queue;
  KeyLatch keys;
  int buttons = 0;
  int frameX = 0, frameY = 0;  // pointer in frame pixels
  bool active = false;         // the page was active at the last poll
  // the page
  int pageW = -1, pageH = -1, pixelRatio = -1;
  FrameView view{};
  bool fullPresent = true;
  // display
  bool fullOpen = false;
  // The full-screen surface takes the frame as it is (RGB555, so the shell copies it without
  // converting every pixel) and shows green as a 565 display does: the page's colours as they
  // have always been. The windowed frame shows its five bits of green widened in full.
  bool green565 = true;
  int frameW = 0, frameH = 0;
  std::vector<uint16_t> back;   // the full-screen surface or the windowed frame
  std::vector<uint16_t> shown;  // what the canvas shows
  std::vector<uint8_t> rgba;
  PresentPacer pacer;
};

WebState g;

// Timings the play test reads: frame ends (presents and skipped ones), milliseconds spent drawing,
// comparing with the shown frame and converting, putting on the canvas; frames presented; the pointer;
// rectangles put (presents that changed something).
struct WebStats {
  double frames, drawMs, convertMs, putMs, shown;
  double pointerX, pointerY;  // the pointer in frame pixels, as the game's cursor is drawn at
  double puts;
};
WebStats gStats{};
double gFrameStart = 0;  // when the frame being drawn began
double gSleptMs = 0;     // waits since then

// Hands the thread to the page for `ms` (Asyncify unwinds to the browser and back), the
// sound output mixed ahead first.
void Yield(unsigned ms) {
  WebAudioPump();
  const double t = emscripten_get_now();
  emscripten_sleep(ms);
  gSleptMs += emscripten_get_now() - t;
}

void Push(MessageKind k, int x = 0, int y = 0, int flags = 0, int key = 0) {
  g.queue.push_back(PlatformMessage{k, x, y, flags, key});
}

// Follows the page's size: the picture placed letterboxed, the canvas at the largest whole
// multiple of the frame that the picture's device pixels hold.
void Layout() {
  int32_t size[3];
  tavro_web_page_size(size);
  if (size[0] == g.pageW && size[1] == g.pageH && size[2] == g.pixelRatio) return;
  g.pageW = size[0];
  g.pageH = size[1];
  g.pixelRatio = size[2];
  const int fw = g.frameW > 0 ? g.frameW : 800, fh = g.frameH > 0 ? g.frameH : 600;
  g.view = LetterboxView(g.pageW, g.pageH, fw, fh);
  int scale = static_cast<int>(static_cast<int64_t>(g.view.width) * g.pixelRatio / 1000 / fw);
  if (scale < 1) scale = 1;
  if (scale > 8) scale = 8;
  tavro_web_layout(g.view.x, g.view.y, g.view.width, g.view.height, scale);
  g.fullPresent = true;  // a resized canvas is blank
}

void Poll() {
  if (!g.window) return;
  Layout();
  // Back in the foreground (the tab shown, the page focused): the next present is a whole one.
  const bool active = tavro_web_active() != 0;
  if (active && !g.active) g.fullPresent = true;
  g.active = active;
  tavro_web_poll_pads();
  int32_t e[5];
  while (tavro_web_next_event(e)) {
    const auto kind = static_cast<MessageKind>(e[0]);
    switch (kind) {
      case MessageKind::MouseMove:
        // The page's mark for "the pointer left after a touch": off the frame, so the game's
        // drawn pointer and hover go with it until a mouse moves.
        if (e[1] <= kPointerAway) g.frameX = g.frameY = -100;
        else ClientToFrame(g.view, e[1], e[2], &g.frameX, &g.frameY);
        g.buttons = e[3];
        Push(kind, g.frameX, g.frameY, g.buttons);
        break;
      case MessageKind::KeyDown:
      case MessageKind::KeyUp:
        if (kind == MessageKind::KeyDown) g.keys.Press(e[4]);
        else g.keys.Release(e[4]);
        Push(kind, 0, 0, 0, e[4]);
        break;
      case MessageKind::Wheel:
        Push(kind, 0, 0, e[3]);
        break;
      case MessageKind::None:  // the page lost the focus: no key stays down
        g.keys.ReleaseAll();
        break;
      default: Push(kind); break;
    }
  }
}

// Shows what changed since the last present: the rows that differ, compared band by band,
// and their widest changed span, converted to RGBA and put as one rectangle.
void Present() {
  g.pacer.Asked();
  if (g.back.empty() || PlatformWindowMinimised()) return;
  ++gStats.shown;
  const double t0 = emscripten_get_now();
  Layout();
  const int w = g.frameW, h = g.frameH;
  int top = h, bottom = -1, left = w, right = -1;
  if (g.fullPresent) {
    top = 0, bottom = h - 1, left = 0, right = w - 1;
  } else {
    for (int band = 0; band < h; band += kBandRows) {
      const int rows = band + kBandRows <= h ? kBandRows : h - band;
      const size_t at = static_cast<size_t>(band) * w;
      if (std::memcmp(&g.back[at], &g.shown[at], static_cast<size_t>(rows) * w * 2) == 0) continue;
      for (int y = band; y < band + rows; ++y) {
        const uint16_t* a = &g.back[static_cast<size_t>(y) * w];
        const uint16_t* b = &g.shown[static_cast<size_t>(y) * w];
        int l = 0, r = w - 1;
        while (l < w && a[l] == b[l]) ++l;
        if (l == w) continue;
        while (a[r] == b[r]) --r;
        if (y < top) top = y;
        bottom = y;
        if (l < left) left = l;
        if (r > right) right = r;
      }
    }
  }
  if (bottom < 0) {
    gStats.convertMs += emscripten_get_now() - t0;
    return;
  }
  for (int y = top; y <= bottom; ++y) {
    const size_t row = static_cast<size_t>(y) * w;
    for (int x = left; x <= right; ++x) {
      const uint16_t v = g.back[row + x];
      const int r = (v >> 10) & 31, b = v & 31;
      int gr = (v >> 5) & 31;
      if (g.green565) {
        gr <<= 1;
        gr = (gr << 2) | (gr >> 4);
      } else {
        gr = (gr << 3) | (gr >> 2);
      }
      uint8_t* p = &g.rgba[(row + x) * 4];
      p[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
      p[1] = static_cast<uint8_t>(gr);
      p[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
      p[3] = 255;
    }
    std::memcpy(&g.shown[row + left], &g.back[row + left], static_cast<size_t>(right - left + 1) * 2);
  }
  const double t1 = emscripten_get_now();
  tavro_web_put(g.rgba.data(), w, h, left, top, right - left + 1, bottom - top + 1);
  ++gStats.puts;
  const double t2 = emscripten_get_now();
  gStats.convertMs += t1 - t0;
  gStats.putMs += t2 - t1;
  g.fullPresent = false;
  g.pacer.Sent();
}

void OpenFrame(int width, int height, bool green565) {
  g.frameW = width;
  g.frameH = height;
  g.green565 = green565;
  g.back.assign(static_cast<size_t>(width) * height, 0);
  g.shown.assign(g.back.size(), 0);
  g.rgba.assign(g.back.size() * 4, 0);
  g.pageW = -1;  // lays the canvas out again for this frame
  g.fullPresent = true;
}

}  // namespace

// The timings for the page: frames, then drawing, converting and putting in ms (drawing
// without the other two).
extern "C" EMSCRIPTEN_KEEPALIVE const WebStats* WebFrameStats() {
  static WebStats out;
  out = gStats;
  out.drawMs -= gStats.convertMs + gStats.putMs;
  out.pointerX = g.frameX;
  out.pointerY = g.frameY;
  return &out;
}

const ProgramInfo* PlatformProgramInfo() { return nullptr; }

void PlatformWriteInfo(const char* text) { std::fputs(text, stdout); }

bool PlatformInit(int argc, char** argv) {
  PlatformSetCommandLine(argc, argv);
  PlatformSetDataRoots(kUserRoot, kInstalledRoot);
  WebSetFileHooks(WebFileHooks{ContentAtHand, ContentSized, CopyInBackground, LockTaken, LockReleasing});
  return true;
}

void PlatformExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  tavro_web_ended(code);
  emscripten_force_exit(code);
  std::exit(code);
}

const char* PlatformNoWindowReason() { return ""; }  // the page's canvas is always there

bool PlatformCreateWindow(const char*, WindowKind, int width, int height) {
  if (g.window) return true;
  tavro_web_open(width, height);
  g.window = true;
  gFrameStart = emscripten_get_now();
  return true;
}

void PlatformFocusWindow() {}

MessageQueue& PollMessages() {
  Poll();
  return g.queue;
}

int PlatformKeyState(int vk) { return g.keys.Poll(vk); }

bool PlatformWindowActive() { return g.window && tavro_web_active(); }
// A hidden tab (another tab in front, the browser minimised) is the minimised window: the game
// draws and presents nothing while its clock and sound go on.
bool PlatformWindowMinimised() { return g.window && tavro_web_hidden(); }

// A page cannot take the keyboard focus (the player gives it by a click or a tap), and the
// browser holds no loops of its own over the program's; the page's alert is the message box,
// its live region and speech synthesis the speech.
bool PlatformHasFeature(PlatformFeature feature) {
  switch (feature) {
    case PlatformFeature::MinimisedQuery:
    case PlatformFeature::MessageBoxes:
    case PlatformFeature::Speech: return true;
    case PlatformFeature::ModalLoops:
    case PlatformFeature::FocusRequest: return false;
  }
  return false;
}

void PlatformShowPointer(bool show) { tavro_web_show_pointer(show ? 1 : 0); }

void PlatformMessageBox(const char* text, const char* caption) { tavro_web_message_box(text, caption); }
void PlatformSetModalService(void (*)(bool)) {}  // no system modal loops here

void PlatformSpeak(const char* utterance, bool asked) {
  if (utterance) tavro_web_speak(utterance, asked ? 1 : 0);
}

void PlatformSpeakBox(const char* utterance, bool asked) {
  if (utterance) tavro_web_speak_box(utterance, asked ? 1 : 0);
}

uint32_t PlatformTicks() { return static_cast<uint32_t>(static_cast<uint64_t>(emscripten_get_now())); }

void PlatformWaitUntil(uint32_t since, uint32_t ms) {
  // Each wait hands the thread back to the page (Asyncify), so its events and sound run.
  for (;;) {
    const uint32_t elapsed = PlatformTicks() - since;
    if (elapsed >= ms) return;
    Yield(ms - elapsed);
  }
}

bool PlatformOpenFullScreen(int width, int height, int bitsPerPixel) {
  if (!g.window || bitsPerPixel != 16 || width <= 0 || height <= 0) return false;
  OpenFrame(width, height, true);
  g.fullOpen = true;
  return true;
}

PlatformPixelFormat PlatformFullScreenFormat() { return PlatformPixelFormat{0, 16, 0x7C00, 0x03E0, 0x001F}; }

bool PlatformLockBackSurface(uint16_t** pixels, int* pitch) {
  if (!g.fullOpen) return false;
  *pixels = g.back.data();
  *pitch = g.frameW * 2;
  return true;
}

void PlatformUnlockAndFlip() {
  if (g.fullOpen) Present();
}

void PlatformFillFullScreen(uint16_t colour) {
  if (!g.fullOpen) return;
  std::fill(g.back.begin(), g.back.end(), colour);
  Present();
}

void PlatformRestoreSurfaces() { g.fullPresent = true; }

void PlatformCloseFullScreen() {
  g.fullOpen = false;
  g.back.clear();
}

uint16_t* PlatformOpenWindowedFrame(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  g.fullOpen = false;
  OpenFrame(width, height, false);
  return g.back.data();
}

void PlatformBlitWindowed() {
  if (!g.fullOpen) Present();
}

void PlatformCloseWindowedFrame() {
  if (g.fullOpen) return;
  g.back.clear();
  g.back.shrink_to_fit();
}

void PlatformFinishPresent() {
  if (gStats.frames == 0) WebFirstFrame();
  ++gStats.frames;
  const double now = emscripten_get_now();
  gStats.drawMs += now - gFrameStart - gSleptMs;  // converts and puts are taken out when read
  // The spacing's wait yields to the page; a frame that was late yields once all the same.
  if (g.pacer.Finish() == 0) Yield(0);
  gFrameStart = emscripten_get_now();
  gSleptMs = 0;
}
