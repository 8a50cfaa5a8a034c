// Keys that move and use a focus mark: read once a frame, the mark shown from the first focus key, hidden by the mouse.
#include "shell/key_focus.h"

#include "shell/app.h"
#include "shell/input.h"
#include "shell/speech.h"
#include "shell/ticks.h"

int FocusMarkShown = 0;

namespace {

constexpr uint32_t kRepeatDelayMs = 400, kRepeatEveryMs = 120;

struct Arrow {
  int vk, dx, dy;
};
constexpr Arrow kArrows[4] = {{VK_LEFT, -1, 0}, {VK_RIGHT, 1, 0}, {VK_UP, 0, -1}, {VK_DOWN, 0, 1}};
uint32_t nextRepeat[4] = {};
bool pointerKnown = false;
int pointerX = 0, pointerY = 0;

// The arrow went down this frame, or is held and its next repeat is due.
bool ArrowPressed(int i) {
  const uint32_t now = TickCount();
  if (WasKeyPressed(kArrows[i].vk)) {
    nextRepeat[i] = now + kRepeatDelayMs;
    return true;
  }
  if (!KeyState.held[kArrows[i].vk]) return false;
  if (static_cast<int32_t>(now - nextRepeat[i]) < 0) return false;
  nextRepeat[i] = now + kRepeatEveryMs;
  return true;
}

}  // namespace

FocusKeys ReadFocusKeys() {
  // The mouse takes over: a pointer move or a press hides the mark.
  const MouseStateRecord& m = MouseState;
  if (pointerKnown && (m.latestX != pointerX || m.latestY != pointerY || m.pressedBits)) FocusMarkShown = 0;
  pointerKnown = true;
  pointerX = m.latestX;
  pointerY = m.latestY;

  FocusKeys k;
  for (int i = 0; i < 4; ++i) {
    if (!ArrowPressed(i)) continue;
    k.dx = kArrows[i].dx ? kArrows[i].dx : k.dx;
    k.dy = kArrows[i].dy ? kArrows[i].dy : k.dy;
  }
  k.act = WasKeyPressed(VK_ENTER) || WasKeyPressed(VK_SPACE);
  k.back = WasKeyPressed(VK_BACKSPACE);
  k.more = WasKeyPressed(VK_PLUS) || WasKeyPressed(VK_ADD);
  k.fewer = WasKeyPressed(VK_MINUS) || WasKeyPressed(VK_SUBTRACT);
  k.home = WasKeyPressed(VK_H);
  k.deal = WasKeyPressed(VK_D);
  k.state = WasKeyPressed(VK_S);
  if (WasKeyPressed(VK_R)) SayAgain();
  const bool focusKey = k.dx || k.dy || k.act || k.back || k.more || k.fewer || k.home;
  if (focusKey && !FocusMarkShown) {
    FocusMarkShown = 1;
    FocusKeys shown;
    shown.deal = k.deal;
    shown.state = k.state;
    shown.reveal = true;
    return shown;
  }
  return k;
}

void ResetFocusKeys() {
  FocusMarkShown = 0;
  pointerKnown = false;
  for (uint32_t& t : nextRepeat) t = 0;
}

bool PanelJustClosed(int* covered) {
  if (OptionsOpen) {
    *covered = 1;
    return false;
  }
  if (!*covered) return false;
  *covered = 0;
  return true;
}
