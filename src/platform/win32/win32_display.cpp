// Win32 display: the frame sent to the window by changed rectangles, unscaled from a DIB section or sharply scaled through a 32-bit picture; the compositor's refresh.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/frame_bands.h"
#include "platform/frame_scaler.h"
#include "platform/present_pacing.h"
#include "platform/win32/win32_backend.h"

#include <dwmapi.h>

namespace {

// A 16-bit bit-field DIB header: the 40-byte header followed by the red, green and blue masks.
struct BitFieldsInfo {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

BitFieldsInfo MakeInfo(int width, int height, int bits, DWORD red, DWORD green, DWORD blue) {
  BitFieldsInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down: the first row in memory is the top row
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bits);
  info.header.biCompression = BI_BITFIELDS;
  info.header.biSizeImage = static_cast<DWORD>(height) * ((bits / 8 * width + 3) & ~3);
  info.masks[0] = red;
  info.masks[1] = green;
  info.masks[2] = blue;
  return info;
}

// A DIB section selected into a memory DC for as long as it is open.
struct Dib {
  HBITMAP bitmap = nullptr;
  HDC memory = nullptr;
  HGDIOBJ previous = nullptr;
  void* bits = nullptr;
  int width = 0, height = 0;

  bool Open(const BitFieldsInfo& info, int w, int h) {
    Close();
    HDC screen = GetDC(nullptr);
    bitmap = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !memory || !bits) {
      Close();
      return false;
    }
    previous = SelectObject(memory, bitmap);
    width = w;
    height = h;
    std::memset(bits, 0, info.header.biSizeImage);
    return true;
  }
  void Close() {
    if (memory) {
      if (previous) SelectObject(memory, previous);
      DeleteDC(memory);
    }
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
    memory = nullptr;
    previous = nullptr;
    bits = nullptr;
    width = height = 0;
  }
};

// Both paths keep an RGB555 frame: the windowed DIB section itself, or the full-screen back
// surface. A present compares it with the last one shown and sends only the changed
// rectangles: straight from the frame's DIB when it is shown unscaled, else scaled into the
// client-sized 32-bit picture first (so the one colour conversion is the scaler's).
struct DisplayState {
  Dib frame;    // windowed: the program's frame
  Dib picture;  // scaled: the client area's pixels, bars included
  bool fullOpen = false;
  std::vector<uint16_t> back;
  int frameW = 0, frameH = 0;
  FrameBands bands;
  FrameScaler scaler;
  bool scalerReady = false;
  bool unscaled = true;
  PresentPacer pacer;
};

DisplayState d;

void StartFrame(int width, int height) {
  d.frameW = width;
  d.frameH = height;
  d.bands.Reset(width, height);
  d.scalerReady = false;
}

// Where the frame lands in the client area: unscaled at (0, 0) for the windowed path in a
// window of the size asked for (or the full-screen window), else scaled and letterboxed.
// A new view sends the whole frame next.
void FitView() {
  RECT r{};
  if (!GetClientRect(Win32Window.handle, &r)) return;
  const int cw = r.right - r.left, ch = r.bottom - r.top;
  const bool unscaled = !d.fullOpen && (Win32Window.kind == WindowKind::FullScreen ||
                                        (cw == Win32Window.askedWidth && ch == Win32Window.askedHeight));
  const FrameView v = unscaled ? FrameView{0, 0, d.frameW, d.frameH, d.frameW, d.frameH}
                               : LetterboxView(cw, ch, d.frameW, d.frameH);
  const FrameView& o = Win32Window.view;
  const bool changed = v.x != o.x || v.y != o.y || v.width != o.width || v.height != o.height ||
                       v.frameWidth != o.frameWidth || v.frameHeight != o.frameHeight || unscaled != d.unscaled;
  Win32Window.view = v;
  Win32Window.scaled = !unscaled;
  if (Win32Window.repaint) {
    Win32Window.repaint = false;
    d.bands.Invalidate();
  }
  if (!changed && d.scalerReady && (unscaled || (d.picture.width == cw && d.picture.height == ch))) return;
  d.unscaled = unscaled;
  d.bands.Invalidate();
  d.scalerReady = false;
  if (!unscaled && cw > 0 && ch > 0) {
    if (!d.picture.Open(MakeInfo(cw, ch, 32, 0xFF0000, 0x00FF00, 0x0000FF), cw, ch)) return;
    d.scaler.Configure(FrameScaler::Source::Rgb555, TargetFormat{4, 16, 8, 0, 0, 0, 0}, v);
  } else {
    d.picture.Close();
  }
  d.scalerReady = true;
}

void Present(const uint16_t* frame, int pitchPixels) {
  d.pacer.Asked();
  if (!Win32Window.handle || Win32Window.minimised || !frame || d.frameW <= 0) return;
  FitView();
  if (!d.scalerReady) return;
  ChangedRect changed[FrameBands::kMaxRects];
  const int n = d.bands.Compare(frame, pitchPixels, changed);
  if (n == 0) return;
  HDC dc = GetDC(Win32Window.handle);
  if (!dc) return;
  const bool whole = n == 1 && changed[0].width == d.frameW && changed[0].height == d.frameH;
  if (d.unscaled) {
    for (int i = 0; i < n; ++i) {
      const ChangedRect& c = changed[i];
      BitBlt(dc, c.x, c.y, c.width, c.height, d.frame.memory, c.x, c.y, SRCCOPY);
    }
  } else {
    auto* bits = static_cast<uint8_t*>(d.picture.bits);
    const int pitch = d.picture.width * 4;
    for (int i = 0; i < n; ++i) {
      const ChangedRect t = d.scaler.TargetRect(changed[i]);
      if (t.width <= 0 || t.height <= 0) continue;
      d.scaler.Draw(frame, pitchPixels, t, bits, pitch);
      if (!whole) BitBlt(dc, t.x, t.y, t.width, t.height, d.picture.memory, t.x, t.y, SRCCOPY);
    }
    if (whole)  // the bars as well
      BitBlt(dc, 0, 0, d.picture.width, d.picture.height, d.picture.memory, 0, 0, SRCCOPY);
  }
  ReleaseDC(Win32Window.handle, dc);
  GdiFlush();  // the copy has read the frame before the program draws into it again
  d.pacer.Sent();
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
  PlatformCloseWindowedFrame();
  d.back.assign(static_cast<size_t>(width) * height, 0);
  d.fullOpen = true;
  StartFrame(width, height);
  FitView();
  return true;
}

// RGB555, as the windowed frame: the display copies the frame unconverted and the present
// converts it once on the way into the picture.
PlatformPixelFormat PlatformFullScreenFormat() { return PlatformPixelFormat{0, 16, 0x7C00, 0x03E0, 0x001F}; }

bool PlatformLockBackSurface(uint16_t** pixels, int* pitch) {
  if (!d.fullOpen) return false;
  *pixels = d.back.data();
  *pitch = d.frameW * 2;
  return true;
}

void PlatformUnlockAndFlip() {
  if (d.fullOpen) Present(d.back.data(), d.frameW);
}

void PlatformFillFullScreen(uint16_t colour) {
  if (!d.fullOpen) return;
  // The display's colour is RGB565; the back surface holds RGB555.
  const uint16_t v = static_cast<uint16_t>(((colour >> 11) << 10) | (((colour >> 6) & 31) << 5) | (colour & 31));
  std::fill(d.back.begin(), d.back.end(), v);
  PlatformUnlockAndFlip();
}

// Nothing of a GDI surface is ever lost; coming back to the foreground sends the whole frame.
void PlatformRestoreSurfaces() {
  d.bands.Invalidate();
  if (d.fullOpen) PlatformUnlockAndFlip();
}

void PlatformCloseFullScreen() {
  d.fullOpen = false;
  d.back.clear();
  d.back.shrink_to_fit();
  d.picture.Close();
  d.scalerReady = false;
  Win32Window.scaled = false;
}

uint16_t* PlatformOpenWindowedFrame(int width, int height) {
  // The program's frame has no row padding, so its rows must fill whole DIB rows.
  if (width <= 0 || height <= 0 || (width & 1)) return nullptr;
  PlatformCloseWindowedFrame();
  PlatformCloseFullScreen();
  if (!d.frame.Open(MakeInfo(width, height, 16, 0x7C00, 0x03E0, 0x001F), width, height)) return nullptr;
  StartFrame(width, height);
  return static_cast<uint16_t*>(d.frame.bits);
}

void PlatformBlitWindowed() {
  if (d.frame.memory) Present(static_cast<const uint16_t*>(d.frame.bits), d.frame.width);
}

void PlatformCloseWindowedFrame() {
  d.frame.Close();
  d.picture.Close();
  d.scalerReady = false;
}

// The compositor's next refresh where it runs, then the spacing every backend keeps.
void PlatformFinishPresent() {
  if (CompositionOn()) DwmFlush();
  d.pacer.Finish();
}
