// The profiling display of the frame timers, drawn into the frame before the present under -T.
#pragma once

// The slot's label right-aligned in 24 characters, a blank and its displayed number (sum / count + 1
// while count is non-zero, else value) with thousands separators. Returns a static buffer that
// the next call overwrites; an out-of-range slot gives "".
const char* FormatTimer(int slot);
// Writes slots 33 and 32 when their value is non-zero, then accumulates, shows and clears slots
// 0 to 31, then the "Blit Tick Counts" line, in font 0, white: line n has its baseline at n times the
// font's line height.
// Updates BlitsPerSecond from Display.blitMilliseconds; leaves the text state as it found it.
void DrawTimerDisplay();
