// The system's side of the contract on the SDL backend: under X11 the X server itself (focus, unmapping, exposes, the pixels on screen, the box's window); on drivers that show nothing, SDL's own window state and events.
#include "contract/probe.h"

#include "contract/box_dismisser.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

// After the platform's headers: Xlib's macros (None) would clash with their names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

std::string gName = "sdl";
Display* gDisplay = nullptr;  // SDL's own connection, under X11
Window gWindow = 0;
int gButtons = 0;

bool OnX11() { return gDisplay != nullptr; }
SDL_Window* Main() { return SdlMainWindow(); }

// Lets SDL take what the X server sent into its queue, where the backend reads it.
void Pump(int ms) {
  const uint32_t start = SDL_GetTicks();
  do {
    if (OnX11()) XSync(gDisplay, False);
    SDL_PumpEvents();
    if (ms > 0) SDL_Delay(5);
  } while (SDL_GetTicks() - start < static_cast<uint32_t>(ms));
}

// Pumps until `done` holds or 3 s have passed (SDL reports a lost focus 200 ms late).
template <typename Done>
bool PumpUntil(Done done) {
  for (uint32_t start = SDL_GetTicks(); SDL_GetTicks() - start < 3000;) {
    Pump(0);
    if (done()) return true;
    SDL_Delay(10);
  }
  return false;
}

void PushWindowEvent(uint8_t event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(Main());
  e.window.event = event;
  SDL_PushEvent(&e);
}

SDL_Keycode ToKeycode(int vk) {
  if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
  if (vk >= 112 && vk <= 123) return SDLK_F1 + (vk - 112);
  switch (vk) {
    case 13: return SDLK_RETURN;
    case 27: return SDLK_ESCAPE;
    case 37: return SDLK_LEFT;
    case 38: return SDLK_UP;
    case 39: return SDLK_RIGHT;
    case 40: return SDLK_DOWN;
    case 32: return SDLK_SPACE;
    default: return SDLK_UNKNOWN;
  }
}

// ---- message boxes: SDL shows them in a window of their own, made by a child process ----------
BoxDismisser gBox;

// The first top-level window titled `caption` other than ours, or 0.
Window FindTitled(Display* d, const char* caption) {
  Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return 0;
  for (unsigned i = 0; i < n && !found; ++i) {
    XTextProperty name{};  // STRING or UTF8_STRING: an ASCII caption reads the same in both
    if (XGetWMName(d, children[i], &name) && name.value) {
      if (std::string(reinterpret_cast<char*>(name.value), name.nitems) == caption) found = children[i];
      XFree(name.value);
    }
  }
  if (children) XFree(children);
  return found;
}

// Presses and releases Return in the box, as a person does to take its OK button.
void PressReturn(Display* d, Window box) {
  XKeyEvent k{};
  k.display = d;
  k.window = box;
  k.root = DefaultRootWindow(d);
  k.same_screen = True;
  k.keycode = XKeysymToKeycode(d, XK_Return);
  k.type = KeyPress;
  XSendEvent(d, box, True, KeyPressMask, reinterpret_cast<XEvent*>(&k));
  k.type = KeyRelease;
  XSendEvent(d, box, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&k));
  XFlush(d);
}

// Runs on a thread of its own with a connection of its own, opened before the box: SDL forks
// to show it, and a child forked while this thread was inside XOpenDisplay would wait for ever
// on the lock it held.
ProbeBox DismissBox(Display* d, uint32_t afterMs) {
  Window box = 0;
  for (int i = 0; i < 1000 && !box; ++i) {  // 10 s at most
    box = FindTitled(d, "...");
    if (!box) SDL_Delay(10);
  }
  ProbeBox seen;
  if (box) {
    SDL_Delay(afterMs);
    seen = ProbeBox{"...", "", false};  // the box draws its text; X tells only the caption
    PressReturn(d, box);
  }
  XCloseDisplay(d);
  return seen;
}

}  // namespace

bool ProbeStart(int argc, char** argv) {
  PlatformInit(argc, argv);
  if (!PlatformCreateWindow("Tavro:", WindowKind::Bordered, kProbeWidth, kProbeHeight)) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  gName = std::string("sdl/") + (driver ? driver : "?");
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(Main(), &info) && info.subsystem == SDL_SYSWM_X11) {
    gDisplay = info.info.x11.display;
    gWindow = info.info.x11.window;
  }
  PlatformFocusWindow();
  if (OnX11()) PumpUntil([] { return SDL_GetKeyboardFocus() == Main(); });
  Pump(50);
  return true;
}

[[noreturn]] void ProbeEnd(int code) {
  gBox.Join();
  PlatformExit(code);
}

const char* ProbeName() { return gName.c_str(); }

bool ProbeSoundExpected() {
  const char* v = SDL_getenv("TAVRO_CONTRACT_SOUND");
  return v && v[0] == '1';
}

void ProbeSync() { Pump(OnX11() ? 20 : 0); }

bool ProbeReadWindow(std::vector<uint32_t>* rgb) {
  rgb->assign(static_cast<size_t>(kProbeWidth) * kProbeHeight, 0);
  if (OnX11()) {
    XSync(gDisplay, False);
    XImage* image = XGetImage(gDisplay, gWindow, 0, 0, kProbeWidth, kProbeHeight, AllPlanes, ZPixmap);
    if (!image) return false;
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
      if (!mask) return 0;
      int shift = 0;
      while (!((mask >> shift) & 1)) ++shift;
      unsigned long v = (pixel & mask) >> shift, top = mask >> shift;
      return static_cast<uint32_t>(v * 255 / top);
    };
    for (int y = 0; y < kProbeHeight; ++y)
      for (int x = 0; x < kProbeWidth; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        (*rgb)[static_cast<size_t>(y) * kProbeWidth + x] = channel(p, image->red_mask) << 16 |
                                                            channel(p, image->green_mask) << 8 |
                                                            channel(p, image->blue_mask);
      }
    XDestroyImage(image);
    return true;
  }
  // Drivers that show nothing: the window's framebuffer is what the system would show.
  SDL_Surface* s = SDL_GetWindowSurface(Main());
  if (!s || s->w < kProbeWidth || s->h < kProbeHeight) return false;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int y = 0; y < kProbeHeight; ++y)
    for (int x = 0; x < kProbeWidth; ++x) {
      const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
      uint32_t v = 0;
      SDL_memcpy(&v, p, s->format->BytesPerPixel);
      uint8_t r, g, b;
      SDL_GetRGB(v, s->format, &r, &g, &b);
      (*rgb)[static_cast<size_t>(y) * kProbeWidth + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

bool ProbeDamageWindow() {
  if (OnX11()) {
    GC gc = XCreateGC(gDisplay, gWindow, 0, nullptr);
    XSetForeground(gDisplay, gc, 0x00FF00);
    XFillRectangle(gDisplay, gWindow, gc, 0, 0, kProbeWidth, kProbeHeight);
    XFreeGC(gDisplay, gc);
    XSync(gDisplay, False);
    return true;
  }
  SDL_Surface* s = SDL_GetWindowSurface(Main());
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 255, 0));
  return true;
}

bool ProbeExpose() {
  if (OnX11()) XClearArea(gDisplay, gWindow, 0, 0, 0, 0, True);
  else PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Pump(OnX11() ? 30 : 0);
  return true;
}

bool ProbeFocus(bool ours) {
  if (!OnX11()) return false;  // nothing gives a window of a driver without a screen the focus
  XSetInputFocus(gDisplay, ours ? gWindow : None, RevertToNone, CurrentTime);
  return PumpUntil([ours] { return (SDL_GetKeyboardFocus() == Main()) == ours; });
}

// Under X11 a window manager minimises a window by unmapping it; drivers without a screen have
// no minimise, and their hidden window is the nearest.
bool ProbeMinimise(bool minimise) {
  const uint32_t gone = SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN;
  if (!OnX11()) {
    if (minimise) SDL_HideWindow(Main());
    else SDL_ShowWindow(Main());
    Pump(0);
    return true;
  }
  if (minimise) XUnmapWindow(gDisplay, gWindow);
  else XMapWindow(gDisplay, gWindow);
  return PumpUntil([&] { return ((SDL_GetWindowFlags(Main()) & gone) != 0) == minimise; });
}

bool ProbeClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  return SDL_PushEvent(&e) == 1;
}

void ProbeKey(int vk, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(Main());
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = ToKeycode(vk);
  SDL_PushEvent(&e);
}

void ProbePointer(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(Main());
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = (gButtons & 1 ? SDL_BUTTON_LMASK : 0) | (gButtons & 2 ? SDL_BUTTON_RMASK : 0);
  SDL_PushEvent(&e);
}

void ProbeButton(int button, bool down) {
  gButtons = down ? gButtons | button : gButtons & ~button;
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(Main());
  e.button.button = button == 1 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

bool ProbePointerShown(bool* shown) {
  *shown = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
  return true;
}

bool ProbeDismissNextBox(uint32_t afterMs) {
  if (!OnX11()) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  gBox.Start([d, afterMs] { return DismissBox(d, afterMs); });
  return true;
}

ProbeBox ProbeLastBox() { return gBox.Last(); }

bool ProbeSpoken(std::vector<std::string>*) { return false; }  // the system's voice is not read back
