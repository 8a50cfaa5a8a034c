// What the SDL backend's files share: the one window, whether video runs, the message box's end, game controllers.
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
