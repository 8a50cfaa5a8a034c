// The profiling display of the frame timers, drawn into the frame before the present under -T.
#pragma once

// "%24s %d" with thousands separators for the slot's displayed number; returns a static buffer.
const char* FormatTimer(int slot);
void DrawTimerDisplay();
