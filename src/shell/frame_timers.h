// Frame timers: numbered slots that accumulate milliseconds per frame for the profiling display.
#pragma once

constexpr int kTimerSlots = 34;
struct FrameTimerSlot {
  char label[128];
  int value;
  int start;
  int sum;
  int count;
};
extern FrameTimerSlot FrameTimers[kTimerSlots];
extern int BlitsPerSecond;

void ClearTimers();
void StartTimer(int slot, const char* label);
void StopTimer(int slot);
