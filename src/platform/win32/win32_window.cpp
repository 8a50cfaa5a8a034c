// Win32 window: the class and window procedure, the message pump calls, key state, focus, pointer, message boxes.
#include "platform/message_queue.h"
#include "platform/win32/win32_backend.h"

#include <windowsx.h>

Win32WindowState Win32Window;

namespace {

constexpr const char* kClassName = "Tavro:";

// What the window procedure has turned into program messages, taken by PlatformGetMessage.
MessageQueue gQueue;
bool gPointerHidden = false;

void Push(MessageKind k, int x = 0, int y = 0, int flags = 0) {
  gQueue.push_back(PlatformMessage{k, x, y, flags, 0});
}

// A bordered window resized by the player keeps the asked client size's aspect: the edge
// dragged decides, the other axis follows.
void KeepAspect(HWND window, int edge, RECT* r) {
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE, 0);
  const int bw = frame.right - frame.left, bh = frame.bottom - frame.top;
  const int aw = Win32Window.askedWidth, ah = Win32Window.askedHeight;
  if (aw <= 0 || ah <= 0) return;
  int cw = r->right - r->left - bw, ch = r->bottom - r->top - bh;
  if (edge == WMSZ_TOP || edge == WMSZ_BOTTOM) cw = ch * aw / ah;
  else ch = cw * ah / aw;
  if (cw < aw / 4 || ch < ah / 4) {
    cw = aw / 4;
    ch = ah / 4;
  }
  if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) r->left = r->right - cw - bw;
  else r->right = r->left + cw + bw;
  if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) r->top = r->bottom - ch - bh;
  else r->bottom = r->top + ch + bh;
}

// The procedure turns the messages the program reacts to into program messages, keeps the
// system pointer off the client area while the program draws its own, and hands everything
// else, keyboard messages included (keys are polled), to the default handling.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      Push(MessageKind::Destroy);
      return 1;
    case WM_CLOSE:  // asks for the end; the window stays until the program leaves
      Push(MessageKind::Close);
      return 1;
    case WM_NCDESTROY:
      Push(MessageKind::NonClientDestroy);
      if (window == Win32Window.handle) Win32Window.handle = nullptr;
      return 1;
    case WM_PAINT: {  // validated without drawing: the next present repaints
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      Win32Window.repaint = true;
      Push(MessageKind::Paint);
      return 0;
    }
    case WM_MOUSEMOVE: {
      int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      if (Win32Window.scaled) ClientToFrame(Win32Window.view, x, y, &x, &y);
      const int flags = ((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0);
      Push(MessageKind::MouseMove, x, y, flags);
      return 0;
    }
    case WM_LBUTTONDOWN: Push(MessageKind::LeftDown); return 0;
    case WM_LBUTTONUP: Push(MessageKind::LeftUp); return 0;
    case WM_RBUTTONDOWN: Push(MessageKind::RightDown); return 0;
    case WM_RBUTTONUP: Push(MessageKind::RightUp); return 0;
    case WM_MOUSEWHEEL: Push(MessageKind::Wheel); return 1;
    case WM_SIZING:
      KeepAspect(window, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
      return TRUE;
    case WM_SETCURSOR:  // the program draws its own pointer over the client area only
      if (gPointerHidden && LOWORD(lParam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

bool PlatformCreateWindow(const char* title, WindowKind kind, int width, int height) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.style = 0;  // no double-click messages
  wc.lpfnWndProc = WindowProcedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  Win32Window.askedWidth = width;
  Win32Window.askedHeight = height;
  if (kind == WindowKind::Bordered) {
    // On a high-DPI screen the window starts at the monitor's whole scale factor, while it fits.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    int factor = (dpi + 24) / 96;
    while (factor > 1 && (width * factor > sw || height * factor > sh)) --factor;
    if (factor > 1) {
      width *= factor;
      height *= factor;
    }
  }
  DWORD style = WS_POPUP;
  RECT r{sw / 2 - width / 2, sh / 2 - height / 2, 0, 0};
  r.right = r.left + width;
  r.bottom = r.top + height;
  if (kind == WindowKind::FullScreen) {
    // Borderless over the whole primary monitor; the frame is scaled into it, never a mode change.
    r = RECT{0, 0, sw, sh};
  } else if (kind == WindowKind::Bordered) {
    // The client area is exactly width x height, centred; the caption stays on the screen.
    style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
    AdjustWindowRectEx(&r, style, FALSE, 0);
    if (r.top < 0) {
      r.bottom -= r.top;
      r.top = 0;
    }
    if (r.left < 0) {
      r.right -= r.left;
      r.left = 0;
    }
  }
  HWND window = CreateWindowExA(0, kClassName, title, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return false;
  Win32Window.handle = window;
  Win32Window.kind = kind;
  Win32Window.scaled = false;  // the display fits the view at its first present
  ShowWindow(window, SW_SHOWDEFAULT);
  UpdateWindow(window);
  return true;
}

void PlatformFocusWindow() {
  if (Win32Window.handle) SetFocus(Win32Window.handle);
}

bool PlatformPeekMessage() {
  if (!gQueue.empty()) return true;
  MSG msg;
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

bool PlatformGetMessage(PlatformMessage* out) {
  // Dispatch waiting messages until one of them became a program message (most, such as
  // keyboard or activation messages, end in the default handling and give none).
  MSG msg;
  while (gQueue.empty() && PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {  // WM_QUIT: nobody posts it, but if someone does it means leave
      Push(MessageKind::Close);
      break;
    }
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (gQueue.empty()) {
    *out = PlatformMessage{MessageKind::None, 0, 0, 0, 0};
    return false;
  }
  *out = gQueue.front();
  gQueue.pop_front();
  return true;
}

int PlatformKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (GetKeyState(vk) & 0x8000) ? 0x8000 : 0;
}

bool PlatformWindowActive() {
  HWND w = Win32Window.handle;
  return w != nullptr && GetActiveWindow() == w && GetFocus() == w;
}

// Hidden over the client area only (WM_SETCURSOR), so the caption and borders of a bordered
// window keep the system pointer. Takes effect at once when the pointer is over the client area.
void PlatformShowPointer(bool show) {
  gPointerHidden = !show;
  HWND w = Win32Window.handle;
  POINT p;
  RECT client;
  if (!w || !GetCursorPos(&p) || WindowFromPoint(p) != w || !ScreenToClient(w, &p) || !GetClientRect(w, &client) ||
      !PtInRect(&client, p))
    return;
  SetCursor(show ? LoadCursor(nullptr, IDC_ARROW) : nullptr);
}

void PlatformMessageBox(const char* text, const char* caption) {
  MessageBoxA(Win32Window.handle, text, caption, MB_OK);
}
