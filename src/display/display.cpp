// The display: frame buffer, full-screen (converted) and windowed presentation, the present and its timing.
#include "display/display.h"

#include <cstring>

#include "gfx/screen.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/frame_timers.h"
#include "shell/ticks.h"

// Keeps one frame buffer that the drawing code writes to and carries it to the screen by one of
// two paths: a locked back surface that is then flipped, or a windowed blit. OpenDisplay releases
// the old path before it fills Display for the new one, and PresentFrame picks the path from
// Display.mode. Full-screen buffers are blocks allocated here while windowed pixels come from the
// platform, so the two are released differently. A frame pointer taken before a reopen must be
// fetched again after it.
DisplayRecord Display;

namespace {

// A lock still refused after this many tries (beyond the conversion work) skips the frame:
// the surface is unusable for a reason other than a pending flip.
constexpr int kLockRetries = 100000;

void FillConvertTable() {
  // One entry for each 16-bit value, so a pixel can index the table without a range check.
  for (uint32_t v = 0; v < 65536; ++v) Display.convertTable[v] = ConvertPixel555To565(static_cast<uint16_t>(v));
}

void ProbePixelFormat() {
  PlatformPixelFormat f = PlatformFullScreenFormat();
  Display.displayIs555 =
      f.fourCC == 0 && f.bitsPerPixel == 16 &&
      !(f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F);
}

void RecordSize(int width, int height, int bitsPerPixel) {
  Display.width = width;
  Display.height = height;
  Display.bitsPerPixel = bitsPerPixel;
  // In bytes: 800 x 600 at 16 bits gives 960000. Both full-screen buffers and ClearFrame rely on
  // it, so it is recorded before they are used.
  Display.size = width * height * bitsPerPixel / 8;
}

int OpenFullScreen(int width, int height, int bitsPerPixel) {
  if (Display.mode == DisplayMode::FullScreen && Display.width == width && Display.height == height &&
      Display.bitsPerPixel == bitsPerPixel)
    return 1;
  // A refusal here or by the platform comes before Display is changed, so OpenDisplay can go on to
  // the windowed path.
  if (width <= 0 || height <= 0 || bitsPerPixel != 16) return 0;
  if (!PlatformOpenFullScreen(width, height, bitsPerPixel)) return 0;
  RecordSize(width, height, bitsPerPixel);
  Display.mode = DisplayMode::FullScreen;
  Display.frameBuffer = static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(Display.size)));
  Display.convertBuffer = static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(Display.size)));
  if (bitsPerPixel == 16) FillConvertTable();
  ProbePixelFormat();
  ClearFrame();
  PlatformFillFullScreen(0);
  return 1;
}

void CreateFrameBitmap(int width, int height, int bitsPerPixel) {
  uint16_t* pixels = PlatformOpenWindowedFrame(width, height);
  if (!pixels) FatalError("No Memory left For Allocation.");
  RecordSize(width, height, bitsPerPixel);
  Display.mode = DisplayMode::Windowed;
  Display.frameBuffer = pixels;
  Display.convertBuffer = nullptr;
  ClearFrame();
}

void CopyRows(const uint16_t* src, uint16_t* dst, int pitch) {
  const size_t row = static_cast<size_t>(Display.width) * 2;
  auto* d = reinterpret_cast<uint8_t*>(dst);
  // pitch counts bytes and may exceed the 1600 that a row of 800 pixels takes, so the target
  // advances in bytes and the source in pixels.
  for (int y = 0; y < Display.height; ++y)
    std::memcpy(d + static_cast<size_t>(y) * pitch, src + static_cast<size_t>(y) * Display.width, row);
}

void FlipFullScreen() {
  if (!IsWindowActive()) return;
  uint16_t* surface = nullptr;
  int pitch = 0;
  const bool convert = Display.bitsPerPixel == 16 && !Display.displayIs555;
  if (!convert) {
    int tries = 0;
    while (!PlatformLockBackSurface(&surface, &pitch))
      if (++tries > kLockRetries) return;
    CopyRows(Display.frameBuffer, surface, pitch);
  } else {
    const int total = Display.width * Display.height;
    int done = 0;
    const uint16_t* table = Display.convertTable;
    int tries = 0;
    while (!PlatformLockBackSurface(&surface, &pitch)) {
      // Convert one row while the previous flip is pending.
      int n = total - done < Display.width ? total - done : Display.width;
      // Refusals count only once the whole frame is converted: at 800 x 600 the first 600 refusals
      // each convert a row instead.
      if (n == 0 && ++tries > kLockRetries) return;
      for (int i = 0; i < n; ++i) Display.convertBuffer[done + i] = table[Display.frameBuffer[done + i]];
      done += n;
    }
    // The lock may come early: after 10 refusals at 800 pixels a row, done is 8000 and the rest is
    // converted here.
    for (int i = done; i < total; ++i) Display.convertBuffer[i] = table[Display.frameBuffer[i]];
    CopyRows(Display.convertBuffer, surface, pitch);
  }
  PlatformUnlockAndFlip();
}

}  // namespace

uint16_t ConvertPixel555To565(uint16_t v) {
  // Green gains a low bit that stays 0, and bit 15 is dropped: 0x7FFF becomes 0xFFDF.
  return static_cast<uint16_t>((((v >> 10) & 31) << 11) | (((v >> 5) & 31) << 6) | (v & 31));
}

int OpenDisplay(int width, int height, int bitsPerPixel) {
  ReleaseDisplay();
  if (WindowMode == 0 && OpenFullScreen(width, height, bitsPerPixel)) return 1;
  CreateFrameBitmap(width, height, bitsPerPixel);
  return 1;
}

void OpenFrameDisplay() {
  OpenDisplay(800, 600, 16);
  int w = 0, h = 0;
  uint16_t* frame = GetFrame(&w, &h);
  // Screen holds its own copies of the pointer and size, so they have to be set again after each
  // open.
  Screen.blitTarget = frame;
  Screen.textTarget = frame;
  Screen.width = w;
  Screen.height = h;
}

uint16_t* GetFrame(int* width, int* height) {
  if (width) *width = Display.width;
  if (height) *height = Display.height;
  return Display.frameBuffer;
}

void ClearFrame() {
  if (Display.frameBuffer) std::memset(Display.frameBuffer, 0, static_cast<size_t>(Display.size));
}

void PresentFrame() {
  // Both overlays are drawn into the frame before it is copied out, the timers over the cursor.
  if (Hooks.drawCursor) Hooks.drawCursor();
  if (TimerDisplay && Hooks.drawTimerDisplay) Hooks.drawTimerDisplay();
  StartTimer(31, "Windows Blit");
  uint32_t start = TickCount();
  if (Display.mode == DisplayMode::FullScreen) FlipFullScreen();
  else if (Display.mode == DisplayMode::Windowed) PlatformBlitWindowed();
  // Covers the transfer alone, since start is taken after the overlays; unsigned subtraction stays
  // right when the 32-bit count wraps.
  Display.blitMilliseconds = static_cast<int>(TickCount() - start);
  StopTimer(31);
  PlatformFinishPresent();
}

void SkipPresent() { PlatformFinishPresent(); }

void RestoreDisplay() {
  if (Display.mode == DisplayMode::None) return;
  PlatformRestoreSurfaces();
  if (Display.mode == DisplayMode::Windowed) PlatformBlitWindowed();
}

void ReleaseDisplay() {
  if (Display.mode == DisplayMode::FullScreen) {
    FreeBlock(&Display.frameBuffer);
    FreeBlock(&Display.convertBuffer);
    PlatformCloseFullScreen();
  } else if (Display.mode == DisplayMode::Windowed) {
    // These pixels belong to the platform, so the pointer is dropped here and not given to
    // FreeBlock.
    Display.frameBuffer = nullptr;
    PlatformCloseWindowedFrame();
  }
  Display.mode = DisplayMode::None;
  Display.width = Display.height = Display.bitsPerPixel = Display.size = 0;
}
