// What the Win32 backend's files share: the one window, where the frame lands in it, closing message boxes, the timer resolution.
#pragma once
#include <windows.h>

#include "platform/letterbox.h"
#include "platform/platform.h"

struct Win32WindowState {
  HWND handle = nullptr;  // null before creation and once the window is destroyed
  WindowKind kind = WindowKind::Bordered;
  int askedWidth = 800, askedHeight = 600;  // the client size the program asked for
  // Set while the frame is shown scaled into the client area (full screen, a resized or
  // high-DPI window); pointer positions are then mapped back through `view`. Otherwise client
  // pixels are frame pixels.
  bool scaled = false;
  FrameView view = {0, 0, 800, 600, 800, 600};
  // Set while the window is minimised: nothing is shown then (the program's time goes on).
  bool minimised = false;
  // Set when the window was exposed or came back to the foreground: the next present sends the
  // whole frame.
  bool repaint = false;
};
extern Win32WindowState Win32Window;

// Closes the message boxes of `thread` (as their OK button does); any thread may call it.
void Win32CloseMessageBoxes(DWORD thread);

// Raises the system timer resolution to its finest (1 ms) so that sleeps end on time, and
// puts it back. Each is harmless when called twice.
void Win32RaiseTimerResolution();
void Win32RestoreTimerResolution();

// WM_GETOBJECT for UI Automation's root object of the window: answers with the window's
// provider, on which the speech raises its notifications. False (the default handling answers)
// for any other object or where the system has no UI Automation.
bool Win32SpeechGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The window is being destroyed: UI Automation lets go of its provider.
void Win32SpeechWindowGone(HWND window);
