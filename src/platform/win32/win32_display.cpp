// Win32 display: the windowed DIB section blitted unscaled, the full-screen RGB565 surface stretched and letterboxed, present pacing.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32/win32_backend.h"

#include <dwmapi.h>

namespace {

// A 16-bit bit-field DIB header: the 40-byte header followed by the red, green and blue masks.
struct BitFieldsInfo {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

BitFieldsInfo MakeInfo(int width, int height, DWORD red, DWORD green, DWORD blue) {
  BitFieldsInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down: the first row in memory is the top row
  info.header.biPlanes = 1;
  info.header.biBitCount = 16;
  info.header.biCompression = BI_BITFIELDS;
  info.header.biSizeImage = static_cast<DWORD>(height) * ((2 * width + 3) & ~3);
  info.masks[0] = red;
  info.masks[1] = green;
  info.masks[2] = blue;
  return info;
}

struct DisplayState {
  // windowed: a DIB section selected into a memory DC for the whole time it is open
  HBITMAP bitmap = nullptr;
  HDC memory = nullptr;
  HGDIOBJ previous = nullptr;
  int winW = 0, winH = 0;
  // full screen: the RGB565 back surface, stretched into the window at each flip
  bool fullOpen = false;
  std::vector<uint16_t> back;
  int fullW = 0, fullH = 0, fullPitch = 0;
  BitFieldsInfo fullInfo{};
  bool barsPainted = false;
  // pacing
  uint32_t lastPresent = 0;
  bool anyPresent = false;
};

DisplayState d;

void PaintBars(HDC dc) {
  RECT client;
  if (!GetClientRect(Win32Window.handle, &client)) return;
  const FrameView& v = Win32Window.view;
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT bars[4] = {
      {0, 0, client.right, v.y},                                   // above
      {0, v.y + v.height, client.right, client.bottom},            // below
      {0, v.y, v.x, v.y + v.height},                               // left
      {v.x + v.width, v.y, client.right, v.y + v.height},          // right
  };
  for (const RECT& b : bars)
    if (b.right > b.left && b.bottom > b.top) FillRect(dc, &b, black);
}

// Shows the back surface scaled into the window, aspect kept, with black bars around it.
void StretchBackSurface() {
  if (!d.fullOpen || !Win32Window.handle || Win32Window.minimised) return;
  if (Win32UpdateView(d.fullW, d.fullH)) d.barsPainted = false;
  HDC dc = GetDC(Win32Window.handle);
  if (!dc) return;
  if (!d.barsPainted) {
    PaintBars(dc);
    d.barsPainted = true;
  }
  const FrameView& v = Win32Window.view;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, v.x, v.y, v.width, v.height, 0, 0, d.fullW, d.fullH, d.back.data(),
                reinterpret_cast<const BITMAPINFO*>(&d.fullInfo), DIB_RGB_COLORS, SRCCOPY);
  ReleaseDC(Win32Window.handle, dc);
  GdiFlush();
}

bool CompositionOn() {
  BOOL on = FALSE;
  return SUCCEEDED(DwmIsCompositionEnabled(&on)) && on;
}

}  // namespace

bool PlatformOpenFullScreen(int width, int height, int bitsPerPixel) {
  if (!Win32Window.handle || Win32Window.kind != WindowKind::FullScreen || bitsPerPixel != 16 || width <= 0 ||
      height <= 0)
    return false;
  PlatformCloseFullScreen();
  d.fullW = width;
  d.fullH = height;
  d.fullPitch = (2 * width + 3) & ~3;
  d.back.assign(static_cast<size_t>(d.fullPitch / 2) * height, 0);
  d.fullInfo = MakeInfo(width, height, 0xF800, 0x07E0, 0x001F);
  d.fullOpen = true;
  d.barsPainted = false;
  Win32Window.scaled = true;
  Win32UpdateView(width, height);
  return true;
}

PlatformPixelFormat PlatformFullScreenFormat() { return PlatformPixelFormat{0, 16, 0xF800, 0x07E0, 0x001F}; }

bool PlatformLockBackSurface(uint16_t** pixels, int* pitch) {
  if (!d.fullOpen) return false;
  *pixels = d.back.data();
  *pitch = d.fullPitch;
  return true;
}

void PlatformUnlockAndFlip() { StretchBackSurface(); }

void PlatformFillFullScreen(uint16_t colour) {
  if (!d.fullOpen) return;
  std::fill(d.back.begin(), d.back.end(), colour);
  StretchBackSurface();
}

// Nothing of a GDI surface is ever lost; coming back to the foreground shows the last frame again.
void PlatformRestoreSurfaces() {
  d.barsPainted = false;
  StretchBackSurface();
}

void PlatformCloseFullScreen() {
  d.fullOpen = false;
  d.back.clear();
  d.back.shrink_to_fit();
  Win32Window.scaled = false;
}

uint16_t* PlatformOpenWindowedFrame(int width, int height) {
  // The program's frame has no row padding, so its rows must fill whole DIB rows.
  if (width <= 0 || height <= 0 || (width & 1)) return nullptr;
  PlatformCloseWindowedFrame();
  PlatformCloseFullScreen();  // even in the full-screen window, the windowed path is unscaled
  const BitFieldsInfo info = MakeInfo(width, height, 0x7C00, 0x03E0, 0x001F);
  HDC screen = GetDC(nullptr);
  void* bits = nullptr;
  d.bitmap = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (d.bitmap) d.memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!d.bitmap || !d.memory || !bits) {
    PlatformCloseWindowedFrame();
    return nullptr;
  }
  d.previous = SelectObject(d.memory, d.bitmap);
  d.winW = width;
  d.winH = height;
  std::memset(bits, 0, info.header.biSizeImage);
  return static_cast<uint16_t*>(bits);
}

void PlatformBlitWindowed() {
  if (!d.memory || !Win32Window.handle || Win32Window.minimised) return;
  HDC dc = GetDC(Win32Window.handle);
  if (!dc) return;
  BitBlt(dc, 0, 0, d.winW, d.winH, d.memory, 0, 0, SRCCOPY);
  ReleaseDC(Win32Window.handle, dc);
  GdiFlush();  // the copy has read the frame before the program draws into it again
}

void PlatformCloseWindowedFrame() {
  if (d.memory) {
    if (d.previous) SelectObject(d.memory, d.previous);
    DeleteDC(d.memory);
  }
  if (d.bitmap) DeleteObject(d.bitmap);
  d.memory = nullptr;
  d.previous = nullptr;
  d.bitmap = nullptr;
  d.winW = d.winH = 0;
}

void PlatformFinishPresent() {
  // Wait for the compositor's next refresh where it runs; in every case keep presents at
  // least 8 ms apart, so a loop that presents as fast as it can never spins a core.
  if (CompositionOn()) DwmFlush();
  if (d.anyPresent) PlatformWaitUntil(d.lastPresent, 8);
  d.anyPresent = true;
  d.lastPresent = PlatformTicks();
}
