// What the SDL backend's files share: the one window, whether video runs, the message box's end,
// game controllers, the window's name, icon and smallest size.
#pragma once
#include <SDL.h>

// The main window, null before it is made.
SDL_Window* SdlMainWindow();
// True when SDL's video started (on a driver that shows a window, or on the one SDL_VIDEODRIVER names).
bool SdlVideoReady();
// True when that driver shows windows on a screen (not the offscreen or dummy driver).
bool SdlShowsWindows();
// Ends a message box left up when a quit request ended the wait for it (SDL shows boxes in a
// child process, which would otherwise outlive the program) and waits for its thread to leave
// SDL. False when that thread is still inside SDL after 2 s: SDL must not be shut down then.
bool SdlCloseAbandonedBox();
// Starts SDL's game-controller subsystem; a system without one plays on the keyboard alone.
void SdlPadStart();
// Opens and closes controllers as they come and go, and turns a controller's D-pad, left stick,
// A, B and Start into key changes handed to `key` (see pad_keys.h). False when `e` is no
// controller event.
bool SdlPadTranslate(const SDL_Event& e, void (*key)(int vk, bool down));
// Names the program to the desktop before SDL's video starts: X11's WM_CLASS and the Wayland app
// id become the desktop entry's name (TAVRO_APP_ID), unless the user's environment already
// sets them (SDL_VIDEO_X11_WMCLASS, SDL_VIDEO_WAYLAND_WMCLASS).
void SdlNameApplication();
// Gives `window` the program's icon (the icon art at 64 px, built into the program); a build
// without it, or a system that refuses it, leaves the window without one.
void SdlSetWindowIcon(SDL_Window* window);
// Keeps a resizable `window` at least half the frame of frameWidth x frameHeight (so with its
// aspect), times the whole `scale` the window started at on a high-DPI screen; a window of
// fixed size is left alone.
void SdlKeepMinimumSize(SDL_Window* window, int frameWidth, int frameHeight, int scale);
