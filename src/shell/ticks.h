// Millisecond tick count and frame-deadline waiting that never spins a core.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32; all elapsed times are differences.
uint32_t TickCount();
// Returns once at least `ms` milliseconds have passed since `since` (sleeps, does not spin).
void WaitUntilElapsed(uint32_t since, uint32_t ms);
