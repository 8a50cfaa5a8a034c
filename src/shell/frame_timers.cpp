// Frame timer slots: labels and per-frame millisecond accumulation for the profiling display.
#include "shell/frame_timers.h"

#include <cstdio>
#include <cstring>

#include "shell/app.h"
#include "shell/ticks.h"

namespace {
// Slots 0 to 32 are labelled "Timer N" until StartTimer names them; slot 33 starts empty.
struct DefaultLabels {
  DefaultLabels(FrameTimerSlot* slots) {
    for (int i = 0; i < kTimerSlots - 1; ++i) std::snprintf(slots[i].label, sizeof slots[i].label, "Timer %d", i);
  }
};
}  // namespace

FrameTimerSlot FrameTimers[kTimerSlots];
int BlitsPerSecond = 0;
static DefaultLabels g_defaultLabels(FrameTimers);

void ClearTimers() {
  for (auto& t : FrameTimers) {
    t.value = 0;
    t.start = 0;
    t.sum = 0;
    t.count = 0;
  }
}

void StartTimer(int slot, const char* label) {
  if (!TimerDisplay || slot < 0 || slot >= kTimerSlots) return;
  FrameTimerSlot& t = FrameTimers[slot];
  if (label != t.label) {
    std::strncpy(t.label, label ? label : "", sizeof t.label - 1);
    t.label[sizeof t.label - 1] = '\0';
  }
  t.start = static_cast<int>(TickCount());
}

void StopTimer(int slot) {
  if (!TimerDisplay || slot < 0 || slot >= kTimerSlots) return;
  FrameTimerSlot& t = FrameTimers[slot];
  t.start = static_cast<int>(TickCount() - static_cast<uint32_t>(t.start));
  t.value += t.start;
}
