// Present pacing shared by every backend: the one spacing between presents, and the present log test switch.
#pragma once
#include <cstdint>

// Paces the ends of presents kPresentSpacingMs apart on the platform's clock (PlatformWaitUntil:
// a sleep, or the headless backend's virtual clock moved on), and records what each paced
// frame did for the test switch TAVRO_PRESENT_LOG=FILE: one byte a frame appended to FILE, 'B'
// when pixels were sent to the window, 'P' when a present was asked for but sent nothing (an
// unchanged or minimised frame), '.' when the frame asked for no present at all.
class PresentPacer {
 public:
  // A present was asked for in this frame.
  void Asked() {
    if (shown_ == '.') shown_ = 'P';
  }
  // Pixels reached the window in this frame.
  void Sent() { shown_ = 'B'; }
  // Ends the frame: logs it, then waits until kPresentSpacingMs after the previous end. Returns
  // the milliseconds waited.
  uint32_t Finish();

 private:
  uint32_t last_ = 0;
  bool any_ = false;
  char shown_ = '.';
};
