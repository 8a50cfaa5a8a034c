// Millisecond tick count and frame-deadline waiting on the platform clock.
#include "shell/ticks.h"

#include "platform/platform.h"

uint32_t TickCount() { return PlatformTicks(); }

void WaitUntilElapsed(uint32_t since, uint32_t ms) { PlatformWaitUntil(since, ms); }
