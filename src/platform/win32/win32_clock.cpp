// Win32 clock: a millisecond tick count from the performance counter, sleeping waits, the timer resolution.
#include "platform/win32/win32_backend.h"

#include <mmsystem.h>

namespace {
UINT gPeriod = 0;  // the timer period raised with timeBeginPeriod, 0 when not raised
}

uint32_t PlatformTicks() {
  static const uint64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<uint64_t>(f.QuadPart);
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  const uint64_t q = static_cast<uint64_t>(c.QuadPart);
  // Milliseconds without overflow; the count wraps at 2^32 like the system's own tick count.
  return static_cast<uint32_t>((q / frequency) * 1000 + (q % frequency) * 1000 / frequency);
}

void PlatformWaitUntil(uint32_t since, uint32_t ms) {
  for (;;) {
    const uint32_t elapsed = PlatformTicks() - since;
    if (elapsed >= ms) return;
    Sleep(ms - elapsed);
  }
}

void Win32RaiseTimerResolution() {
  if (gPeriod) return;
  TIMECAPS caps;
  UINT period = 1;
  if (timeGetDevCaps(&caps, sizeof caps) == MMSYSERR_NOERROR && caps.wPeriodMin > period) period = caps.wPeriodMin;
  if (timeBeginPeriod(period) == TIMERR_NOERROR) gPeriod = period;
}

void Win32RestoreTimerResolution() {
  if (!gPeriod) return;
  timeEndPeriod(gPeriod);
  gPeriod = 0;
}
