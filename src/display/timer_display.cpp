// The profiling display: per-slot averages with thousands separators and the present rate.
#include "display/timer_display.h"

#include <cstdio>

#include "display/display.h"
#include "gfx/text.h"
#include "shell/frame_timers.h"

namespace {

// Shared by all FormatTimer calls: the returned text must be drawn or copied before the next call
// overwrites it.
char formatted[192];

// Shows the truncated average plus 1, so a sum of 30 over 4 frames gives 8. A slot that has not
// been accumulated shows its raw value.
int DisplayedNumber(const FrameTimerSlot& s) {
  if (s.count != 0)
    return static_cast<int>(static_cast<unsigned>(s.sum) / static_cast<unsigned>(s.count) + 1u);
  return s.value;
}

// Adds this frame's value to the running average; 1 when the slot is shown.
int AccumulateSlot(FrameTimerSlot& s) {
  // A slot joins at its first nonzero value and then counts zero frames too, so its line stays on
  // screen instead of flickering.
  if (s.value != 0 || s.count != 0) {
    s.sum += s.value;
    s.count += 1;
    // The ninth frame opens a new averaging window, so old values stop weighing on the result.
    if (s.count > 8) {
      s.count = 1;
      s.sum = s.value + 1;
    }
  }
  return s.count != 0;
}

}  // namespace

const char* FormatTimer(int slot) {
  if (slot < 0 || slot >= kTimerSlots) {
    formatted[0] = 0;
    return formatted;
  }
  const FrameTimerSlot& s = FrameTimers[slot];
  const int n = DisplayedNumber(s);
  // The groups are split by division and remainder: 1234567 prints as 1,234,567, and %03d keeps
  // the zeros in 1,005.
  if (n >= 1000000)
    std::snprintf(formatted, sizeof formatted, "%24.127s %d,%03d,%03d", s.label, n / 1000000, n / 1000 % 1000,
                  n % 1000);
  else if (n >= 1000)
    std::snprintf(formatted, sizeof formatted, "%24.127s %d,%03d", s.label, n / 1000, n % 1000);
  else
    std::snprintf(formatted, sizeof formatted, "%24.127s %d", s.label, n);
  return formatted;
}

void DrawTimerDisplay() {
  const TextStateRecord saved = GetTextState();
  SetFont(0, 255, 255, 255);
  // Lines step by the font's own height, so they neither overlap nor lose their tops.
  const int step = GetTextState().lineHeight;
  int line = 1;
  auto drawLine = [&line, step](const char* text) {
    DrawText(text, 0, step * line);
    ++line;
  };
  if (FrameTimers[33].value != 0) drawLine(FormatTimer(33));
  if (FrameTimers[32].value != 0) drawLine(FormatTimer(32));
  for (int i = 0; i < 32; ++i) {
    if (AccumulateSlot(FrameTimers[i])) drawLine(FormatTimer(i));
    // Cleared only after the value has been added and drawn, so the next frame measures from zero.
    FrameTimers[i].value = 0;
    FrameTimers[i].start = 0;
  }
  const int b = Display.blitMilliseconds;
  // A present shorter than one tick would divide by zero, so it counts as 1000 per second.
  // Otherwise the new rate is averaged with the old: 10 ms after a rate of 60 gives (100 + 60) / 2
  // = 80.
  if (b == 0)
    BlitsPerSecond = 1000;
  else if (BlitsPerSecond == 0)
    BlitsPerSecond = 1000 / b;
  else
    BlitsPerSecond = (1000 / b + BlitsPerSecond) / 2;
  char text[96];
  std::snprintf(text, sizeof text, "Blit Tick Counts = %d Blits Per Second", BlitsPerSecond);
  drawLine(text);
  // Puts back the font, colour, blend and shadow saved on entry, so later text drawing is not
  // affected.
  SetFont(saved.font, saved.red, saved.green, saved.blue);
  SetTextBlend(saved.blend);
  SetTextShadow(saved.shadow, saved.shadowDx, saved.shadowDy);
}
