// SDL2 backend: the window, its messages and key state, message boxes, the real clock and both display paths.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include "platform/message_queue.h"
#include <vector>

#include "platform/platform.h"

namespace {

struct SdlState {
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  WindowKind kind = WindowKind::Bordered;
  int clientW = 0, clientH = 0;
  MessageQueue queue;
  bool keys[256] = {};
  // display
  SDL_Texture* texture = nullptr;  // what the next present shows
  bool fullOpen = false;
  int frameW = 0, frameH = 0;
  std::vector<uint16_t> windowed;
  uint32_t lastPresent = 0;
  bool anyPresent = false;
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
    case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL: case SDLK_RCTRL: return 17;
    case SDLK_LALT: case SDLK_RALT: return 18;
    default: return 0;
  }
}

void Push(MessageKind k, int x = 0, int y = 0, int flags = 0, int key = 0) {
  g.queue.push_back(PlatformMessage{k, x, y, flags, key});
}

int ButtonFlags(uint32_t state) {
  return ((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0);
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: Push(MessageKind::Close); break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Push(MessageKind::Close);
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Push(MessageKind::Paint);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        for (bool& k : g.keys) k = false;
      break;
    case SDL_MOUSEMOTION:
      Push(MessageKind::MouseMove, e.motion.x, e.motion.y, ButtonFlags(e.motion.state));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) Push(down ? MessageKind::LeftDown : MessageKind::LeftUp);
      else if (e.button.button == SDL_BUTTON_RIGHT) Push(down ? MessageKind::RightDown : MessageKind::RightUp);
      break;
    }
    case SDL_MOUSEWHEEL: Push(MessageKind::Wheel); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = MapKey(e.key.keysym.sym);
      bool down = e.type == SDL_KEYDOWN;
      if (vk > 0 && vk < 256) g.keys[vk] = down;
      Push(down ? MessageKind::KeyDown : MessageKind::KeyUp, 0, 0, 0, vk);
      break;
    }
    default: break;
  }
}

void Poll() {
  if (!g.video) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

void DestroyTexture() {
  if (g.texture) SDL_DestroyTexture(g.texture);
  g.texture = nullptr;
}

}  // namespace

bool PlatformInit(int argc, char** argv) {
  PlatformSetCommandLine(argc, argv);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) g.video = true;
  else std::fprintf(stderr, "tavro: no video: %s\n", SDL_GetError());
  return true;
}

void PlatformExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  DestroyTexture();
  if (g.renderer) SDL_DestroyRenderer(g.renderer);
  if (g.window) SDL_DestroyWindow(g.window);
  g.renderer = nullptr;
  g.window = nullptr;
  SDL_Quit();
  std::exit(code);
}

bool PlatformCreateWindow(const char* title, WindowKind kind, int width, int height) {
  if (!g.video) return false;
  uint32_t flags = SDL_WINDOW_SHOWN;
  if (kind == WindowKind::FullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (kind == WindowKind::Popup) flags |= SDL_WINDOW_BORDERLESS;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
  SDL_DisplayMode desktop;
  if (kind == WindowKind::FullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    // Created at the desktop's size too, so the window covers the screen even where no window
    // manager honours the full-screen request.
    flags |= SDL_WINDOW_BORDERLESS;
    x = 0;
    y = 0;
    w = desktop.w;
    h = desktop.h;
  }
  g.window = SDL_CreateWindow(title, x, y, w, h, flags);
  if (!g.window) return false;
  g.kind = kind;
  g.clientW = width;
  g.clientH = height;
  g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (g.renderer) g.vsync = true;
  else g.renderer = SDL_CreateRenderer(g.window, -1, 0);
  if (!g.renderer) g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE);
  if (!g.renderer) {
    SDL_DestroyWindow(g.window);
    g.window = nullptr;
    return false;
  }
  // Full screen shows the frame scaled, aspect kept, letterboxed; mouse positions come back in
  // frame pixels. The windowed kinds are never scaled.
  if (kind == WindowKind::FullScreen) SDL_RenderSetLogicalSize(g.renderer, width, height);
  SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
  SDL_RenderClear(g.renderer);
  SDL_RenderPresent(g.renderer);
  return true;
}

void PlatformFocusWindow() {
  if (g.window) SDL_RaiseWindow(g.window);
}

bool PlatformPeekMessage() {
  Poll();
  return !g.queue.empty();
}

bool PlatformGetMessage(PlatformMessage* out) {
  Poll();
  if (g.queue.empty()) {
    *out = PlatformMessage{MessageKind::None, 0, 0, 0, 0};
    return false;
  }
  *out = g.queue.front();
  g.queue.pop_front();
  return true;
}

int PlatformKeyState(int vk) { return (vk > 0 && vk < 256 && g.keys[vk]) ? 0x8000 : 0; }

bool PlatformWindowActive() {
  if (!g.window) return false;
  uint32_t f = SDL_GetWindowFlags(g.window);
  return (f & SDL_WINDOW_INPUT_FOCUS) && !(f & SDL_WINDOW_MINIMIZED) && SDL_GetKeyboardFocus() == g.window;
}

void PlatformShowPointer(bool show) {
  if (g.video) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void PlatformMessageBox(const char* text, const char* caption) {
  if (!g.video) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, g.window);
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
  if (!g.renderer || g.kind != WindowKind::FullScreen || bitsPerPixel != 16) return false;
  DestroyTexture();
  g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!g.texture) return false;
  g.fullOpen = true;
  g.frameW = width;
  g.frameH = height;
  return true;
}

PlatformPixelFormat PlatformFullScreenFormat() {
  PlatformPixelFormat f{0, 16, 0xF800, 0x07E0, 0x001F};
  if (g.texture) {
    uint32_t fmt = 0;
    SDL_QueryTexture(g.texture, &fmt, nullptr, nullptr, nullptr);
    int bpp = 0;
    uint32_t alpha = 0;
    if (SDL_PixelFormatEnumToMasks(fmt, &bpp, &f.redMask, &f.greenMask, &f.blueMask, &alpha))
      f.bitsPerPixel = static_cast<uint32_t>(bpp);
  }
  return f;
}

bool PlatformLockBackSurface(uint16_t** pixels, int* pitch) {
  if (!g.fullOpen || !g.texture) return false;
  void* p = nullptr;
  if (SDL_LockTexture(g.texture, nullptr, &p, pitch) != 0) return false;
  *pixels = static_cast<uint16_t*>(p);
  return true;
}

void PlatformUnlockAndFlip() {
  if (g.fullOpen && g.texture) SDL_UnlockTexture(g.texture);
}

void PlatformFillFullScreen(uint16_t colour) {
  uint16_t* p;
  int pitch;
  if (!PlatformLockBackSurface(&p, &pitch)) return;
  for (int y = 0; y < g.frameH; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(p) + static_cast<size_t>(y) * pitch);
    for (int x = 0; x < g.frameW; ++x) row[x] = colour;
  }
  PlatformUnlockAndFlip();
}

void PlatformRestoreSurfaces() {}

void PlatformCloseFullScreen() {
  DestroyTexture();
  g.fullOpen = false;
}

uint16_t* PlatformOpenWindowedFrame(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  DestroyTexture();
  g.fullOpen = false;
  g.frameW = width;
  g.frameH = height;
  g.windowed.assign(static_cast<size_t>(width) * height, 0);
  if (g.renderer)
    g.texture = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING, width, height);
  return g.windowed.data();
}

void PlatformBlitWindowed() {
  if (g.texture && !g.windowed.empty()) SDL_UpdateTexture(g.texture, nullptr, g.windowed.data(), g.frameW * 2);
}

void PlatformCloseWindowedFrame() {
  DestroyTexture();
  g.windowed.clear();
  g.windowed.shrink_to_fit();
}

void PlatformFinishPresent() {
  if (g.renderer) {
    SDL_RenderClear(g.renderer);
    if (g.texture) {
      if (g.kind == WindowKind::FullScreen) {
        SDL_RenderCopy(g.renderer, g.texture, nullptr, nullptr);
      } else {
        // Unscaled: the client area shows the top-left part of the frame.
        int w = g.clientW < g.frameW ? g.clientW : g.frameW;
        int h = g.clientH < g.frameH ? g.clientH : g.frameH;
        SDL_Rect r{0, 0, w, h};
        SDL_RenderCopy(g.renderer, g.texture, &r, &r);
      }
    }
    SDL_RenderPresent(g.renderer);
  }
  // Keep presents at least 8 ms apart where the display does not wait for its refresh.
  uint32_t now = SDL_GetTicks();
  if (g.anyPresent && now - g.lastPresent < 8) {
    SDL_Delay(8 - (now - g.lastPresent));
    now = SDL_GetTicks();
  }
  g.anyPresent = true;
  g.lastPresent = now;
}
