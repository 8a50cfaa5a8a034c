// The system's side of the contract on the Win32 backend: messages posted to the window, another window of the thread taking the activation, minimise and restore, GDI over the window and read back from it, the message box's dialog.
#include "contract/probe.h"

#include <windows.h>

#include <cstdlib>

#include "contract/box_dismisser.h"
#include "platform/platform.h"
#include "platform/win32/win32_backend.h"

namespace {

HWND gOther = nullptr;  // a second window of this thread: what takes the focus away
DWORD gThread = 0;
int gButtons = 0;

HWND Main() { return Win32Window.handle; }

// Lets the system deliver what it has (Wine: its server and the X server) and dispatches what
// arrived, as the program's pump does.
void Settle(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

HWND Other() {
  if (gOther) return gOther;
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "contract-other";
  RegisterClassA(&wc);
  gOther = CreateWindowExA(0, "contract-other", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150,
                           nullptr, nullptr, wc.hInstance, nullptr);
  return gOther;
}

LPARAM KeyBits(int vk, bool down) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16;
  return 1 | scan | (down ? 0 : (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

// ---- message boxes: the thread's dialog of class #32770 ------------------------------------
BoxDismisser gBox;

struct BoxSearch {
  HWND box;
};
BOOL CALLBACK FindBox(HWND w, LPARAM context) {
  char cls[16];
  if (GetClassNameA(w, cls, sizeof cls) && lstrcmpA(cls, "#32770") == 0) {
    reinterpret_cast<BoxSearch*>(context)->box = w;
    return FALSE;
  }
  return TRUE;
}

// The box's longest static text is its message (the others hold its icon).
BOOL CALLBACK ReadText(HWND w, LPARAM context) {
  char cls[16], text[1024];
  if (GetClassNameA(w, cls, sizeof cls) && lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(w, text, sizeof text)) {
    auto* out = reinterpret_cast<std::string*>(context);
    if (std::string(text).size() > out->size()) *out = text;
  }
  return TRUE;
}

ProbeBox DismissBox(uint32_t afterMs) {
  BoxSearch s{nullptr};
  for (int i = 0; i < 1000 && !s.box; ++i) {  // 10 s at most
    EnumThreadWindows(gThread, FindBox, reinterpret_cast<LPARAM>(&s));
    if (!s.box) Sleep(10);
  }
  if (!s.box) return ProbeBox{};
  Sleep(afterMs);
  ProbeBox seen;
  char caption[256] = "";
  GetWindowTextA(s.box, caption, sizeof caption);
  seen.caption = caption;
  EnumChildWindows(s.box, ReadText, reinterpret_cast<LPARAM>(&seen.text));
  seen.textRead = true;
  PostMessageA(s.box, WM_COMMAND, IDOK, 0);  // as its OK button does
  return seen;
}

}  // namespace

bool ProbeStart(int argc, char** argv) {
  gThread = GetCurrentThreadId();
  PlatformInit(argc, argv);
  if (!PlatformCreateWindow("Tavro:", WindowKind::Bordered, kProbeWidth, kProbeHeight)) return false;
  PlatformFocusWindow();
  for (int i = 0; i < 100 && !PlatformWindowActive(); ++i) Settle(20);
  return true;
}

[[noreturn]] void ProbeEnd(int code) {
  gBox.Join();
  PlatformExit(code);
}

const char* ProbeName() { return "win32"; }

bool ProbeSoundExpected() {
  const char* v = std::getenv("TAVRO_CONTRACT_SOUND");
  return v && v[0] == '1';
}

void ProbeSync() { Sleep(30); }

bool ProbeReadWindow(std::vector<uint32_t>* rgb) {
  HDC dc = GetDC(Main());
  if (!dc) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kProbeWidth;
  info.bmiHeader.biHeight = -kProbeHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(dc);
  bool ok = bitmap && memory && bits;
  if (ok) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, kProbeWidth, kProbeHeight, dc, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    SelectObject(memory, old);
  }
  if (ok) {
    const auto* p = static_cast<const uint32_t*>(bits);
    rgb->assign(p, p + static_cast<size_t>(kProbeWidth) * kProbeHeight);
    for (uint32_t& v : *rgb) v &= 0xFFFFFF;
  }
  if (memory) DeleteDC(memory);
  if (bitmap) DeleteObject(bitmap);
  ReleaseDC(Main(), dc);
  return ok;
}

bool ProbeDamageWindow() {
  HDC dc = GetDC(Main());
  if (!dc) return false;
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  RECT r{0, 0, kProbeWidth, kProbeHeight};
  FillRect(dc, &r, green);
  DeleteObject(green);
  GdiFlush();
  ReleaseDC(Main(), dc);
  return true;
}

bool ProbeExpose() { return InvalidateRect(Main(), nullptr, FALSE) != 0; }

bool ProbeFocus(bool ours) {
  HWND to = ours ? Main() : Other();
  if (!to) return false;
  SetActiveWindow(to);
  SetFocus(to);
  Settle(30);
  return GetActiveWindow() == to && GetFocus() == to;
}

bool ProbeMinimise(bool minimise) {
  ShowWindow(Main(), minimise ? SW_MINIMIZE : SW_RESTORE);
  Settle(30);
  return (IsIconic(Main()) != 0) == minimise;
}

bool ProbeClose() { return PostMessageA(Main(), WM_CLOSE, 0, 0) != 0; }

void ProbeKey(int vk, bool down) {
  PostMessageA(Main(), down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), KeyBits(vk, down));
}

void ProbePointer(int x, int y) {
  const WPARAM flags = (gButtons & 1 ? MK_LBUTTON : 0) | (gButtons & 2 ? MK_RBUTTON : 0);
  PostMessageA(Main(), WM_MOUSEMOVE, flags, MAKELPARAM(x, y));
}

void ProbeButton(int button, bool down) {
  gButtons = down ? gButtons | button : gButtons & ~button;
  const UINT message = button == 1 ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
  PostMessageA(Main(), message, static_cast<WPARAM>(gButtons & 1 ? MK_LBUTTON : 0), 0);
}

// The real pointer is put over the client area's centre; the system asks the window for its
// pointer there (WM_SETCURSOR), and the thread's cursor is what it shows.
bool ProbePointerShown(bool* shown) {
  POINT p{kProbeWidth / 2, kProbeHeight / 2};
  ClientToScreen(Main(), &p);
  SetCursorPos(p.x, p.y);
  Settle(50);
  *shown = GetCursor() != nullptr;
  return true;
}

bool ProbeDismissNextBox(uint32_t afterMs) {
  gBox.Start([afterMs] { return DismissBox(afterMs); });
  return true;
}

ProbeBox ProbeLastBox() { return gBox.Last(); }

bool ProbeSpoken(std::vector<std::string>*) { return false; }  // the system's voice is not read back
