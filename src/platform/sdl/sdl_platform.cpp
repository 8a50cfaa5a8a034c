// SDL2 backend: the window, its messages and key state, message boxes, the real clock and both display paths.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/frame_bands.h"
#include "platform/frame_scaler.h"
#include "platform/key_latch.h"
#include "platform/letterbox.h"
#include "platform/polled_messages.h"
#include "platform/platform.h"
#include "platform/present_pacing.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Both display paths draw into the window surface in software: each present compares the
// frame with the last one shown in bands, converts (and scales) only the changed rectangles
// and sends those. The full-screen back surface holds RGB555 as the windowed frame does, so
// the one conversion is the table lookup on the way into the window.
struct SdlState {
  bool video = false;
  SDL_Window* window = nullptr;
  WindowKind kind = WindowKind::Bordered;
  int askedW = 0, askedH = 0;  // the client size the program asked for
  int scale = 1;               // the whole factor a high-DPI screen started the window at
  MessageQueue queue;
  KeyLatch keys;
  // display
  bool fullOpen = false;
  int frameW = 0, frameH = 0;
  std::vector<uint16_t> back;      // full screen: the back surface (RGB555)
  std::vector<uint16_t> windowed;  // windowed: the frame (RGB555)
  FrameBands bands;
  FrameScaler scaler;
  bool scalerReady = false;        // false after a resize or a mode change
  FrameView view{0, 0, 0, 0, 0, 0};  // where the frame lands in the client area
  SDL_Surface* shadow = nullptr;   // 32-bit staging for window surfaces of other depths
  PresentPacer pacer;
};

SdlState g;

int MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  switch (k) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_SPACE: return 32;
    case SDLK_DELETE: return 46;
    case SDLK_PLUS: case SDLK_EQUALS: return 187;  // the key that gives '+' ('=' unshifted on US keyboards)
    case SDLK_MINUS: return 189;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    default: return 0;
  }
}

void Push(MessageKind k, int x = 0, int y = 0, int flags = 0, int key = 0) {
  g.queue.push_back(PlatformMessage{k, x, y, flags, key});
}

// A key change of a game controller, as a keyboard's.
void PadKeyChange(int vk, bool down) {
  if (down) g.keys.Press(vk);
  else g.keys.Release(vk);
  Push(down ? MessageKind::KeyDown : MessageKind::KeyUp, 0, 0, 0, vk);
}

int ButtonFlags(uint32_t state) {
  return ((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0);
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Push(MessageKind::Close); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Push(MessageKind::Close);
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        g.bands.Invalidate();
        Push(MessageKind::Paint);
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        g.scalerReady = false;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                 e.window.event == SDL_WINDOWEVENT_SHOWN) {
        g.bands.Invalidate();  // what it showed meanwhile may be lost
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        g.keys.ReleaseAll();
      }
      break;
    case SDL_MOUSEMOTION: {
      int x = e.motion.x, y = e.motion.y;
      if (g.view.width > 0) ClientToFrame(g.view, x, y, &x, &y);
      Push(MessageKind::MouseMove, x, y, ButtonFlags(e.motion.state));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) Push(down ? MessageKind::LeftDown : MessageKind::LeftUp);
      else if (e.button.button == SDL_BUTTON_RIGHT) Push(down ? MessageKind::RightDown : MessageKind::RightUp);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches != 0) Push(MessageKind::Wheel, 0, 0, notches);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = MapKey(e.key.keysym.sym);
      bool down = e.type == SDL_KEYDOWN;
      if (down) g.keys.Press(vk);
      else g.keys.Release(vk);
      Push(down ? MessageKind::KeyDown : MessageKind::KeyUp, 0, 0, 0, vk);
      break;
    }
    default: SdlPadTranslate(e, PadKeyChange); break;
  }
}

void Poll() {
  if (!g.video) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

void FreeShadow() {
  if (g.shadow) SDL_FreeSurface(g.shadow);
  g.shadow = nullptr;
}

// Opens a display path's frame of width x height: everything is sent at the next present.
void StartFrame(int width, int height) {
  g.frameW = width;
  g.frameH = height;
  SdlKeepMinimumSize(g.window, width, height, g.scale);
  g.bands.Reset(width, height);
  g.scalerReady = false;
}

// Fits the scaler to the window surface's size and format; false when there is nothing to draw into.
bool PrepareScaler(SDL_Surface* surface) {
  if (g.scalerReady) return true;
  FreeShadow();
  const SDL_PixelFormat* f = surface->format;
  SDL_Surface* into = surface;
  if (f->BytesPerPixel != 2 && f->BytesPerPixel != 4) {
    g.shadow = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    if (!g.shadow) return false;
    into = g.shadow;
  }
  const SDL_PixelFormat* t = into->format;
  const TargetFormat target{t->BytesPerPixel, t->Rshift, t->Gshift, t->Bshift, t->Rloss, t->Gloss, t->Bloss};
  // A window of the size asked for shows the frame unscaled from its top-left (a smaller
  // window a part of it); full screen, a high-DPI start and a window the player resized
  // show it scaled and letterboxed.
  if (g.kind != WindowKind::FullScreen && surface->w == g.askedW && surface->h == g.askedH)
    g.view = FrameView{0, 0, g.frameW, g.frameH, g.frameW, g.frameH};
  else
    g.view = LetterboxView(surface->w, surface->h, g.frameW, g.frameH);
  g.scaler.Configure(FrameScaler::Source::Rgb555, target, g.view);
  // The bars stay black: cleared once per size.
  SDL_FillRect(surface, nullptr, 0);
  if (g.shadow) SDL_FillRect(g.shadow, nullptr, 0);
  g.bands.Invalidate();
  g.scalerReady = true;
  return true;
}

// Sends what changed in `frame` since the last present into the window; nothing while the
// window is minimised or hidden (its restore sends the whole frame).
void Present(const uint16_t* frame) {
  g.pacer.Asked();
  if (!g.window || !frame || g.frameW <= 0 || PlatformWindowMinimised()) return;
  SDL_Surface* surface = SDL_GetWindowSurface(g.window);
  if (!surface || !PrepareScaler(surface)) return;
  if (!g.bands.width() || g.view.width <= 0) return;
  ChangedRect changed[FrameBands::kMaxRects];
  const int n = g.bands.Compare(frame, g.frameW, changed);
  if (n == 0) return;
  SDL_Surface* into = g.shadow ? g.shadow : surface;
  SDL_Rect rects[FrameBands::kMaxRects];
  int sent = 0;
  if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0) return;
  for (int i = 0; i < n; ++i) {
    ChangedRect t = g.scaler.TargetRect(changed[i]);
    if (t.x + t.width > into->w) t.width = into->w - t.x;  // an unscaled frame wider than the window
    if (t.y + t.height > into->h) t.height = into->h - t.y;
    if (t.width <= 0 || t.height <= 0) continue;
    g.scaler.Draw(frame, g.frameW, t, static_cast<uint8_t*>(into->pixels), into->pitch);
    rects[sent++] = SDL_Rect{t.x, t.y, t.width, t.height};
  }
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
  if (g.shadow)
    for (int i = 0; i < sent; ++i) {
      SDL_Rect r = rects[i];
      SDL_BlitSurface(g.shadow, &r, surface, &r);
    }
  // A full present (first, after an expose or a resize) sends the bars as well.
  if (n == 1 && changed[0].width == g.frameW && changed[0].height == g.frameH) {
    SDL_UpdateWindowSurface(g.window);
    g.pacer.Sent();
    return;
  }
  if (sent) {
    SDL_UpdateWindowSurfaceRects(g.window, rects, sent);
    g.pacer.Sent();
  }
}

// Drivers that show nothing on a screen: taken only when SDL_VIDEODRIVER names them.
bool ShowsNothing(const char* driver) {
  return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
         SDL_strcasecmp(driver, "evdev") == 0;
}

// The video driver SDL runs on ("" before video starts).
const char* Driver() {
  const char* d = g.video ? SDL_GetCurrentVideoDriver() : nullptr;
  return d ? d : "";
}

// What the libraries under SDL write to stderr while the drivers are tried (Wayland's client
// library says "error: XDG_RUNTIME_DIR is invalid or not set" when there is no session):
// held in a temporary file, and written out after all only when a driver opened a display.
class HeldStderr {
 public:
  HeldStderr() : held_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = held_ ? dup(STDERR_FILENO) : -1;
    if (saved_ >= 0) dup2(fileno(held_), STDERR_FILENO);
  }
  // Puts stderr back; with `show`, what was held goes out first.
  void End(bool show) {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    if (show) {
      std::rewind(held_);
      char buf[512];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, held_)) > 0;) std::fwrite(buf, 1, n, stderr);
    }
  }
  ~HeldStderr() {
    End(true);
    if (held_) std::fclose(held_);
  }

 private:
  std::FILE* held_;
  int saved_ = -1;
};

// Starts SDL's video on the first driver that shows a window: the one SDL_VIDEODRIVER names,
// else each compiled-in driver in SDL's order, leaving out those that show nothing.
bool StartVideo() {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  if (named && named[0]) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  char tried[128] = "";
  HeldStderr chatter;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (!driver || ShowsNothing(driver)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    SDL_strlcat(tried, tried[0] ? ", " : "", sizeof tried);
    SDL_strlcat(tried, driver, sizeof tried);
  }
  chatter.End(false);  // the one line the program writes says it all
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  SDL_SetError("no display could be opened (tried: %s)", tried[0] ? tried : "none");
  return false;
}

char gNoWindow[256] = "";  // why no window can be made

}  // namespace

const ProgramInfo* PlatformProgramInfo() { return nullptr; }

void PlatformWriteInfo(const char* text) { std::fputs(text, stdout); }

bool PlatformInit(int argc, char** argv) {
  PlatformSetCommandLine(argc, argv);
  SdlNameApplication();
  if (StartVideo()) g.video = true;
  else SDL_strlcpy(gNoWindow, SDL_GetError(), sizeof gNoWindow);  // said when the window is asked for
  if (g.video) SdlPadStart();
  return true;
}

const char* PlatformNoWindowReason() { return gNoWindow; }

void PlatformExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (!SdlCloseAbandonedBox()) std::_Exit(code);  // a box thread still inside SDL: no teardown
  FreeShadow();
  if (g.window) SDL_DestroyWindow(g.window);
  g.window = nullptr;
  SDL_Quit();
  std::exit(code);
}

bool PlatformCreateWindow(const char* title, WindowKind kind, int width, int height) {
  if (!g.video) return false;
  uint32_t flags = SDL_WINDOW_SHOWN;
  if (kind == WindowKind::FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (kind == WindowKind::Popup) flags |= SDL_WINDOW_BORDERLESS;
  if (kind == WindowKind::Bordered) flags |= SDL_WINDOW_RESIZABLE;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height, scale = 1;
  SDL_DisplayMode desktop;
  if (kind != WindowKind::FullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // On a high-DPI screen the window starts at the monitor's whole scale factor, while it fits.
    float dpi = 0;
    int factor = 1;
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 && dpi > 0) factor = static_cast<int>(dpi / 96.0f + 0.25f);
    while (factor > 1 && (width * factor > desktop.w || height * factor > desktop.h)) --factor;
    if (factor > 1) {
      w = width * factor;
      h = height * factor;
      scale = factor;
    }
  }
  if (kind == WindowKind::FullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // Created at the desktop's size too, so the window covers the screen even where no window
    // manager honours the full-screen request.
    flags |= SDL_WINDOW_BORDERLESS;
    x = 0;
    y = 0;
    w = desktop.w;
    h = desktop.h;
  }
  // The window surface is the system's own (X shared memory), never a texture that a GL
  // renderer, often rasterised in software, draws again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  g.window = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!g.window) {
    SDL_strlcpy(gNoWindow, SDL_GetError(), sizeof gNoWindow);
    return false;
  }
  g.kind = kind;
  g.askedW = width;
  g.askedH = height;
  g.scale = scale;
  SdlSetWindowIcon(g.window);
  // Mouse positions come back in frame pixels (see PrepareScaler for the view).
  SDL_Surface* surface = SDL_GetWindowSurface(g.window);
  if (!surface) {
    SDL_DestroyWindow(g.window);
    g.window = nullptr;
    return false;
  }
  SDL_FillRect(surface, nullptr, 0);
  SDL_UpdateWindowSurface(g.window);
  return true;
}

SDL_Window* SdlMainWindow() { return g.window; }
bool SdlVideoReady() { return g.video; }
bool SdlShowsWindows() { return g.video && !ShowsNothing(Driver()); }

// A Wayland compositor never tells a client that it is minimised, nor lets it take the focus;
// drivers that show nothing have neither boxes nor focus.
bool PlatformHasFeature(PlatformFeature feature) {
  const bool wayland = SDL_strcasecmp(Driver(), "wayland") == 0;
  switch (feature) {
    case PlatformFeature::MinimisedQuery: return g.video && !wayland;
    case PlatformFeature::MessageBoxes: return SdlShowsWindows();
    case PlatformFeature::FocusRequest: return SdlShowsWindows() && !wayland;
    case PlatformFeature::ModalLoops: return false;  // message boxes and window moves do not stop the loop
    case PlatformFeature::Speech: return true;       // speech-dispatcher
  }
  return false;
}

// Raised, and given the focus directly: without a window manager (or with one that ignores
// activation requests) raising alone leaves the focus where it was.
void PlatformFocusWindow() {
  if (!g.window) return;
  SDL_RaiseWindow(g.window);
  if (PlatformHasFeature(PlatformFeature::FocusRequest) && !PlatformWindowMinimised())
    SDL_SetWindowInputFocus(g.window);
}

MessageQueue& PollMessages() {
  Poll();
  return g.queue;
}

int PlatformKeyState(int vk) { return g.keys.Poll(vk); }

bool PlatformWindowMinimised() {
  return g.window && (SDL_GetWindowFlags(g.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool PlatformWindowActive() {
  if (!g.window) return false;
  uint32_t f = SDL_GetWindowFlags(g.window);
  return (f & SDL_WINDOW_INPUT_FOCUS) && !(f & SDL_WINDOW_MINIMIZED) && SDL_GetKeyboardFocus() == g.window;
}

void PlatformShowPointer(bool show) {
  if (g.video) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// SDL's message box and window moves on Linux do not stop the program's loop.
void PlatformSetModalService(void (*)(bool)) {}

uint32_t PlatformTicks() { return SDL_GetTicks(); }

void PlatformWaitUntil(uint32_t since, uint32_t ms) {
  for (;;) {
    uint32_t elapsed = SDL_GetTicks() - since;
    if (elapsed >= ms) return;
    SDL_Delay(ms - elapsed);
  }
}

bool PlatformOpenFullScreen(int width, int height, int bitsPerPixel) {
  if (!g.window || g.kind != WindowKind::FullScreen || bitsPerPixel != 16 || width <= 0 || height <= 0) return false;
  g.windowed.clear();
  g.back.assign(static_cast<size_t>(width) * height, 0);
  g.fullOpen = true;
  StartFrame(width, height);
  return true;
}

// RGB555, so the display copies the frame unconverted and the present converts it once.
PlatformPixelFormat PlatformFullScreenFormat() { return PlatformPixelFormat{0, 16, 0x7C00, 0x03E0, 0x001F}; }

bool PlatformLockBackSurface(uint16_t** pixels, int* pitch) {
  if (!g.fullOpen) return false;
  *pixels = g.back.data();
  *pitch = g.frameW * 2;
  return true;
}

void PlatformUnlockAndFlip() {
  if (g.fullOpen) Present(g.back.data());
}

void PlatformFillFullScreen(uint16_t colour) {
  if (!g.fullOpen) return;
  // The display's colour is RGB565; the surface holds RGB555.
  const uint16_t v = static_cast<uint16_t>(((colour >> 11) << 10) | (((colour >> 6) & 31) << 5) | (colour & 31));
  for (uint16_t& p : g.back) p = v;
  PlatformUnlockAndFlip();
}

void PlatformRestoreSurfaces() { g.bands.Invalidate(); }

void PlatformCloseFullScreen() {
  g.fullOpen = false;
  g.back.clear();
  g.back.shrink_to_fit();
}

uint16_t* PlatformOpenWindowedFrame(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  PlatformCloseFullScreen();
  g.windowed.assign(static_cast<size_t>(width) * height, 0);
  StartFrame(width, height);
  return g.windowed.data();
}

void PlatformBlitWindowed() {
  if (!g.windowed.empty()) Present(g.windowed.data());
}

void PlatformCloseWindowedFrame() {
  g.windowed.clear();
  g.windowed.shrink_to_fit();
}

// A software present does not wait for the display: the spacing alone paces it.
void PlatformFinishPresent() { g.pacer.Finish(); }
