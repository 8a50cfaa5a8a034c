// The display: the frame buffer, the full-screen and windowed presentation paths, the present.
#pragma once
#include <cstdint>

enum class DisplayMode { None, FullScreen, Windowed };

struct DisplayRecord {
  DisplayMode mode;
  int width, height, bitsPerPixel, size;
  uint16_t* frameBuffer;
  uint16_t* convertBuffer;     // full screen only: the RGB565 copy
  uint16_t convertTable[65536];
  int displayIs555;
  int blitMilliseconds;
};
extern DisplayRecord Display;

// Releases any open path, tries full screen when WindowMode is 0, else (or on failure) windowed. Always 1.
int OpenDisplay(int width, int height, int bitsPerPixel);
// OpenDisplay(800, 600, 16), then makes the frame the Screen's blit and text target with its size
// (the start-up's openDisplay hook).
void OpenFrameDisplay();
// The frame buffer; width and height through the out pointers when given.
uint16_t* GetFrame(int* width, int* height);
// Sets every byte of the frame to 0 (nothing when no display is open).
void ClearFrame();
// Milliseconds per frame of the screens that wait on the player (options panel, pickers, track
// chooser, name entry): the games' own frame, so a static screen costs no more than play.
constexpr uint32_t kModalFrameMs = 33;
// Draws the cursor (and the timer display under -T) into the frame, then shows it.
void PresentFrame();
// Stands in for PresentFrame on a frame that is not shown: shows nothing, keeps its pacing.
void SkipPresent();
// Releases whichever path is open; the frame pointer and the size fields become empty.
void ReleaseDisplay();
// The window came back to the foreground: restores full-screen surfaces, or copies the frame
// into the window at once on the windowed path (the onReactivate hook).
void RestoreDisplay();
// The RGB555 -> RGB565 conversion of one value, as the table holds it.
uint16_t ConvertPixel555To565(uint16_t v);
