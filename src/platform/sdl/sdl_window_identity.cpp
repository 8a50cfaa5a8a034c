// SDL backend: what the desktop knows the window by (class and app id, icon) and its smallest size.
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/sdl_backend.h"

#ifndef TAVRO_APP_ID
#error "TAVRO_APP_ID (the desktop entry's name without .desktop) is set by packaging/install.cmake"
#endif

#ifdef TAVRO_WINDOW_ICON
#include "window_icon.inc"
#endif

void SdlNameApplication() {
  // SDL reads these when its video starts: X11's WM_CLASS (name and class) and the Wayland app
  // id. A value the user set stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", TAVRO_APP_ID, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", TAVRO_APP_ID, 0);
}

void SdlSetWindowIcon(SDL_Window* window) {
#ifdef TAVRO_WINDOW_ICON
  // SDL copies the pixels into the window's property; the surface only borrows them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(kWindowIconPixels), kWindowIconSize,
                                                         kWindowIconSize, 32, kWindowIconSize * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;  // no icon is no reason to stop
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
#else
  (void)window;
#endif
}

void SdlKeepMinimumSize(SDL_Window* window, int frameWidth, int frameHeight, int scale) {
  if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE)) return;
  if (scale < 1) scale = 1;
  SDL_SetWindowMinimumSize(window, frameWidth * scale / 2, frameHeight * scale / 2);
}
