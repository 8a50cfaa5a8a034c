// Win32 window: the class and window procedure, the message pump calls, key state, focus, pointer, modal loops, message boxes.
#include "platform/key_latch.h"
#include "platform/message_queue.h"
#include "platform/win32/win32_backend.h"

#include <cstdio>
#include <cstring>

#include <windowsx.h>

Win32WindowState Win32Window;

namespace {

constexpr const char* kClassName = "Tavro:";

// What the window procedure has turned into program messages, taken by PlatformGetMessage.
MessageQueue gQueue;
bool gPointerHidden = false;

void Push(MessageKind k, int x = 0, int y = 0, int flags = 0, int key = 0) {
  gQueue.push_back(PlatformMessage{k, x, y, flags, key});
}

// ---- keyboard: one snapshot per pump, and the presses between two of them ----------------
// The thread's key state changes only as its messages are taken, so one GetKeyboardState after
// each pump answers every held key of that frame. A key pressed and released within one pump
// is up in that snapshot: the latch keeps its press until one poll read it. Keys down when a
// modal loop or a message box ends (the Escape that closed a menu, the Enter that closed a box)
// read as up until released, so they never reach the program as fresh presses; their repeats
// latch nothing.
BYTE gKeys[256] = {};
bool gKeyMasked[256] = {};
bool gKeysStale = true;
bool gMaskHeldKeys = false;
KeyLatch gLatch;

void KeyDown(WPARAM vk, LPARAM lParam) {
  if (vk >= 256) return;
  const bool repeat = (lParam & (LPARAM(1) << 30)) != 0;
  if (repeat && (gKeyMasked[vk] || gMaskHeldKeys)) return;
  gKeyMasked[vk] = false;
  gLatch.Press(static_cast<int>(vk));
}

void KeyUp(WPARAM vk) {
  if (vk >= 256) return;
  gKeyMasked[vk] = false;
  gLatch.Release(static_cast<int>(vk));
}

void TakeKeySnapshot() {
  if (!GetKeyboardState(gKeys)) std::memset(gKeys, 0, sizeof gKeys);
  for (int vk = 0; vk < 256; ++vk) {
    const bool down = (gKeys[vk] & 0x80) != 0;
    if (!down) gKeyMasked[vk] = false;
    else if (gMaskHeldKeys) gKeyMasked[vk] = true;
  }
  gMaskHeldKeys = false;
  gKeysStale = false;
}

// ---- activity: read once after each change ------------------------------------------------
// The shell asks whether the window is active at every hit test, hundreds of times a frame
// with a panel open, and each GetActiveWindow or GetFocus is a round trip to Wine's server.
// The thread's active and focus windows change only as the window procedure is told of it
// (activation and focus messages, a show or a destroy) or as the program itself sets the focus
// or runs a modal loop, so one reading answers until the next such change.
bool gActivityStale = true;
bool gActive = false;     // the active window and the focus are ours
bool gActiveOurs = false; // the active window is ours

// Set while the thread's cursor is the hidden one this file set: each WM_SETCURSOR over the
// client area (one per pointer move) then needs no SetCursor, a server round trip under Wine.
// Anything else that may set a cursor (the default handling, an activation, a modal loop)
// clears it.
bool gCursorHidden = false;

void ReadActivity(HWND w) {
  if (!gActivityStale) return;
  gActivityStale = false;
  gActiveOurs = w != nullptr && GetActiveWindow() == w;
  gActive = gActiveOurs && GetFocus() == w;
}

// ---- modal loops ---------------------------------------------------------------------------
// A drag, the system menu and a message box run loops of the system's own inside a dispatch.
// A thread timer runs through them and keeps the sound fed through the program's service. The
// game's own logic never runs in there.
constexpr UINT kModalTickMs = 20;
void (*gModalService)(bool inBox) = nullptr;
UINT_PTR gModalTimer = 0;
int gModalDepth = 0;
bool gModalBox = false;
// Set once the window was asked to close: the program leaves at its next pump, so a box that is
// up closes and none opens after it.
bool gCloseAsked = false;

// Sends the last presented frame again, whole (nothing while minimised).
void Repaint() {
  if (Win32Window.minimised) return;
  Win32Window.repaint = true;
  PlatformRestoreSurfaces();  // the full-screen path, when open
  PlatformBlitWindowed();     // the windowed path, when open
}

// The uncovered parts of the window are painted again by WM_PAINT, which the system's loop
// dispatches too; the tick only feeds the sound.
// A box still up after a close request (one that was being made as the request came) closes here.
void CALLBACK ModalTick(HWND, UINT, UINT_PTR, DWORD) {
  if (gModalDepth == 0) return;
  if (gCloseAsked && gModalBox) Win32CloseMessageBoxes(GetCurrentThreadId());
  if (gModalService) gModalService(gModalBox);
}

// Key-ups inside the system's loops may never reach the window: the latch starts over.
void BeginModal(bool box) {
  gLatch.ReleaseAll();
  gActivityStale = true;
  gCursorHidden = false;
  if (gModalDepth++ == 0) gModalTimer = SetTimer(nullptr, 0, kModalTickMs, ModalTick);
  gModalBox = gModalBox || box;
}

void EndModal() {
  if (gModalDepth == 0) return;
  if (--gModalDepth == 0) {
    if (gModalTimer) KillTimer(nullptr, gModalTimer);
    gModalTimer = 0;
    gModalBox = false;
  }
  gLatch.ReleaseAll();
  gMaskHeldKeys = true;
  gKeysStale = true;
  gActivityStale = true;
  gCursorHidden = false;
}

// ---- pointer -------------------------------------------------------------------------------
bool PointerOverClient(HWND w) {
  POINT p;
  RECT client;
  return w && GetCursorPos(&p) && WindowFromPoint(p) == w && ScreenToClient(w, &p) && GetClientRect(w, &client) &&
         PtInRect(&client, p);
}

// The system pointer is hidden over the client area only while the window is the active one.
bool HidePointerHere(HWND w) {
  if (!gPointerHidden) return false;
  ReadActivity(w);
  return gActiveOurs;
}

void SetPointer(HCURSOR c) {
  SetCursor(c);
  gCursorHidden = c == nullptr;
}

void ApplyPointer(HWND w, bool active) {
  if (PointerOverClient(w)) SetPointer(gPointerHidden && active ? nullptr : LoadCursor(nullptr, IDC_ARROW));
}

// A new monitor scale: a bordered window keeps its client size (its frame grows or shrinks
// with the scale) at the position the system suggests; a popup keeps its size there too. The
// full-screen window keeps covering its monitor, whose pixels the scale does not change.
void OnDpiChanged(HWND window, UINT dpi, const RECT* suggested) {
  if (Win32Window.kind == WindowKind::FullScreen) return;
  RECT client{};
  GetClientRect(window, &client);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE));
  RECT r = client;
  using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  HMODULE user = GetModuleHandleW(L"user32.dll");
  FARPROC p = user ? GetProcAddress(user, "AdjustWindowRectExForDpi") : nullptr;
  if (!p || !reinterpret_cast<AdjustForDpi>(reinterpret_cast<void*>(p))(&r, style, FALSE, exStyle, dpi))
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
  SetWindowPos(window, nullptr, suggested->left, suggested->top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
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

// The procedure turns the messages the program reacts to, and key presses and releases, into
// program messages, keeps the system pointer off the client area while the program draws its
// own, latches key presses, and hands everything else, keyboard messages too, to the default
// handling.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SHOWWINDOW:
    case WM_SIZE:
    case WM_DESTROY:
    case WM_NCDESTROY:
      gActivityStale = true;
      gCursorHidden = false;
      break;
    default: break;
  }
  switch (message) {
    case WM_DESTROY:
      Win32SpeechWindowGone(window);
      Push(MessageKind::Destroy);
      return 1;
    case WM_GETOBJECT: {
      LRESULT answer = 0;
      if (Win32SpeechGetObject(window, wParam, lParam, &answer)) return answer;
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_CLOSE:  // asks for the end; the window stays until the program leaves
      // Sent to this window alone (another program, the taskbar) while a box is up, it closes
      // the box too, which would otherwise hold the program until someone pressed OK.
      gCloseAsked = true;
      if (gModalBox) Win32CloseMessageBoxes(GetCurrentThreadId());
      Push(MessageKind::Close);
      return 1;
    case WM_NCDESTROY:
      Push(MessageKind::NonClientDestroy);
      if (window == Win32Window.handle) Win32Window.handle = nullptr;
      return 1;
    case WM_PAINT: {  // the last frame again, until the next present
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      Win32Window.repaint = true;
      if (window == Win32Window.handle) Repaint();
      Push(MessageKind::Paint);
      return 0;
    }
    case WM_ERASEBKGND:  // the frame covers the client area: no black fill before it
      return 1;
    case WM_SIZE:
      if (window == Win32Window.handle) Win32Window.minimised = wParam == SIZE_MINIMIZED;
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
      BeginModal(false);
      return 0;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
      EndModal();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      KeyDown(wParam, lParam);
      if (wParam < 256) Push(MessageKind::KeyDown, 0, 0, 0, static_cast<int>(wParam));
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_KEYUP:
    case WM_SYSKEYUP:
      KeyUp(wParam);
      if (wParam < 256) Push(MessageKind::KeyUp, 0, 0, 0, static_cast<int>(wParam));
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_KILLFOCUS:
      gLatch.ReleaseAll();
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      // A lone Alt (or F10) would enter the system menu's loop and hold the game there.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == 0) return 0;
      // Close (Alt+F4, the taskbar, the system menu) asks for the end even while a box has
      // disabled the window, where the default handling would ignore it.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        WindowProcedure(window, WM_CLOSE, 0, 0);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_DPICHANGED:
      OnDpiChanged(window, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      ApplyPointer(window, LOWORD(wParam) != WA_INACTIVE);
      // Back in the foreground: what another window drew over it meanwhile goes at the next present.
      if (LOWORD(wParam) != WA_INACTIVE && window == Win32Window.handle) Win32Window.repaint = true;
      return DefWindowProcA(window, message, wParam, lParam);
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
    case WM_MOUSEWHEEL: {
      // Whole notches of 120; a fine-grained wheel's smaller steps add up to them.
      static int wheelRest = 0;
      wheelRest += GET_WHEEL_DELTA_WPARAM(wParam);
      const int notches = wheelRest / WHEEL_DELTA;
      wheelRest -= notches * WHEEL_DELTA;
      if (notches != 0) Push(MessageKind::Wheel, 0, 0, notches);
      return 1;
    }
    case WM_SIZING:
      KeepAspect(window, static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
      return TRUE;
    case WM_SETCURSOR:  // the program draws its own pointer over the client area only
      if (LOWORD(lParam) == HTCLIENT && HidePointerHere(window)) {
        if (!gCursorHidden) SetPointer(nullptr);
        return TRUE;
      }
      gCursorHidden = false;
      return DefWindowProcA(window, message, wParam, lParam);
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Asks a message box to close as its OK button would (boxes are the thread's dialogs).
BOOL CALLBACK CloseBox(HWND window, LPARAM) {
  wchar_t name[16];
  if (GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0) PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

}  // namespace

void Win32CloseMessageBoxes(DWORD thread) { EnumThreadWindows(thread, CloseBox, 0); }

namespace {
char gNoWindow[96] = "";  // why the last window could not be made
}  // namespace

const char* PlatformNoWindowReason() { return gNoWindow; }

bool PlatformCreateWindow(const char* title, WindowKind kind, int width, int height) {
  gNoWindow[0] = '\0';
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = 0;  // no double-click messages
  wc.lpfnWndProc = WindowProcedure;
  wc.hInstance = instance;
  // The exe's own icon (resource 1), at the system's large and small sizes; the generic one
  // when the exe was built without it.
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                             LR_DEFAULTCOLOR));
  if (!wc.hIcon) wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    std::snprintf(gNoWindow, sizeof gNoWindow, "the window class was refused (error %lu)", GetLastError());
    return false;
  }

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
  if (!window) {
    std::snprintf(gNoWindow, sizeof gNoWindow, "CreateWindowEx failed (error %lu)", GetLastError());
    return false;
  }
  Win32Window.handle = window;
  gActivityStale = true;
  Win32Window.kind = kind;
  Win32Window.scaled = false;  // the display fits the view at its first present
  ShowWindow(window, SW_SHOWDEFAULT);
  UpdateWindow(window);
  return true;
}

void PlatformFocusWindow() {
  gActivityStale = true;
  if (Win32Window.handle) SetFocus(Win32Window.handle);
}

bool PlatformPeekMessage() {
  gKeysStale = true;
  if (!gQueue.empty()) return true;
  MSG msg;
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

bool PlatformGetMessage(PlatformMessage* out) {
  // Dispatch waiting messages until one of them became a program message (most, such as
  // keyboard or activation messages, end in the default handling and give none).
  MSG msg;
  gKeysStale = true;
  // One PeekMessageA that takes the message: under Wine each call is a round trip to the server.
  while (gQueue.empty() && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {  // nobody posts it, but if someone does it means leave
      Push(MessageKind::Close);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return gQueue.Take(out);
}

int PlatformKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  if (gKeysStale) TakeKeySnapshot();
  const bool latched = gLatch.Poll(vk) != 0;
  return (latched || ((gKeys[vk] & 0x80) && !gKeyMasked[vk])) ? 0x8000 : 0;
}

bool PlatformWindowMinimised() { return Win32Window.handle != nullptr && Win32Window.minimised; }

bool PlatformWindowActive() {
  HWND w = Win32Window.handle;
  if (w == nullptr) return false;
  ReadActivity(w);
  return gActive;
}

// Hidden over the client area only (WM_SETCURSOR) and only while the window is active, so the
// caption and borders of a bordered window, and the window behind another, keep the system
// pointer. Takes effect at once when the pointer is over the client area.
void PlatformShowPointer(bool show) {
  gPointerHidden = !show;
  ApplyPointer(Win32Window.handle, GetActiveWindow() == Win32Window.handle);
}

void PlatformMessageBox(const char* text, const char* caption) {
  if (gCloseAsked) return;
  BeginModal(true);
  MessageBoxA(Win32Window.handle, text, caption, MB_OK);
  EndModal();
}

void PlatformSetModalService(void (*service)(bool inBox)) { gModalService = service; }

bool PlatformHasFeature(PlatformFeature feature) {
  switch (feature) {
    case PlatformFeature::MinimisedQuery:
    case PlatformFeature::MessageBoxes:
    case PlatformFeature::ModalLoops:
    case PlatformFeature::FocusRequest:
    case PlatformFeature::Speech: return true;
  }
  return false;
}
