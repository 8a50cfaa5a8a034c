// Key play of the menus: the controls a screen draws each frame, a focus the arrows move over them, Enter acting.
#include "frontend/key_controls.h"

#include <cstdlib>

#include "games/sentences.h"
#include "gfx/focus_mark.h"
#include "shell/speech.h"

namespace {

KeyScreen* current = nullptr;

int CentreX(const KeyScreen::Box& b) { return (b.left + b.right) / 2; }

// Left or right (dx): the nearest control beside the focused one, its rows overlapping.
int Beside(const KeyScreen& s, int dx) {
  const KeyScreen::Box& f = s.boxes[s.focused];
  int best = -1, bestGap = 0;
  for (int i = 0; i < s.count; ++i) {
    const KeyScreen::Box& b = s.boxes[i];
    if (i == s.focused || b.bottom < f.top || b.top > f.bottom) continue;
    const int gap = (CentreX(b) - CentreX(f)) * dx;
    if (gap <= 0) continue;
    if (best < 0 || gap < bestGap) best = i, bestGap = gap;
  }
  return best;
}

// Up or down (dy): of the controls past the focused one's edge, those of the nearest row (within
// 8 pixels of the nearest), and of them the nearest across.
int Across(const KeyScreen& s, int dy) {
  const KeyScreen::Box& f = s.boxes[s.focused];
  auto gapTo = [&](const KeyScreen::Box& b) { return dy > 0 ? b.top - f.bottom : f.top - b.bottom; };
  int nearest = -1;
  for (int i = 0; i < s.count; ++i) {
    if (i == s.focused || gapTo(s.boxes[i]) <= 0) continue;
    if (nearest < 0 || gapTo(s.boxes[i]) < nearest) nearest = gapTo(s.boxes[i]);
  }
  if (nearest < 0) return -1;
  int best = -1, bestDx = 0;
  for (int i = 0; i < s.count; ++i) {
    const int gap = gapTo(s.boxes[i]);
    if (i == s.focused || gap <= 0 || gap > nearest + 8) continue;
    const int dx = std::abs(CentreX(s.boxes[i]) - CentreX(f));
    if (best < 0 || dx < bestDx) best = i, bestDx = dx;
  }
  return best;
}

}  // namespace

void OpenKeyScreen(KeyScreen& s, const char* title) {
  s.title = title;
  s.focused = -1;
  s.first = 0;
  s.count = 0;
  s.sayFocused = true;
  s.sayTitle = true;
  s.actOn = -1;
}

void ReturnToKeyScreen(KeyScreen& s) { s.sayFocused = s.sayTitle = true; }

void BeginKeyScreen(KeyScreen& s) {
  current = &s;
  s.count = 0;
  s.first = 0;
  s.keys = ReadFocusKeys();
  s.actOn = s.keys.act && FocusMarkShown ? s.focused : -1;
  if (s.keys.state || s.keys.reveal) {
    s.sayFocused = true;
    s.sayTitle = s.sayTitle || s.keys.state;
  }
}

void KeyControlIsFirst() {
  if (current) current->first = current->count;
}

int KeyControl(int left, int top, int right, int bottom, const char* label) {
  if (!current || current->count >= KeyScreen::kMaxControls) return 0;
  KeyScreen& s = *current;
  const int index = s.count++;
  s.boxes[index] = KeyScreen::Box{left, top, right, bottom};
  s.acted = false;
  if (index != s.focused) return 0;
  if (s.sayFocused) {
    if (s.sayTitle && s.title) Say(ScreenSentence(s.title, label).text);
    else Say(label);
    s.sayFocused = s.sayTitle = false;
  }
  int result = FocusMarkShown && FocusDrawing ? KeyFocused : 0;
  if (s.actOn == index) {
    result |= KeyActed;
    s.actOn = -1;
    s.sayFocused = true;  // said again next frame, with what the action changed
    s.acted = true;
  }
  return result;
}

void KeyControlSays(const char* text) {
  if (!current || !current->acted) return;
  current->acted = false;
  current->sayFocused = false;
  Say(text);
}

int CurrentScreenArrowDy() { return current ? current->keys.dy : 0; }

void EndKeyScreen(KeyScreen& s) {
  if (current == &s) current = nullptr;
  if (s.count == 0) return;
  if (s.focused < 0 || s.focused >= s.count) {
    // The first showing, or fewer controls than before: the start control says itself (with
    // the title while that is still to be said) when next drawn.
    s.focused = s.focused < 0 ? (s.first < s.count ? s.first : 0) : s.count - 1;
    s.sayFocused = true;
  } else if (s.keys.dx || s.keys.dy) {
    const int to = s.keys.dx ? Beside(s, s.keys.dx) : Across(s, s.keys.dy);
    if (to >= 0) s.focused = to;
    s.sayFocused = true;
  }
  if (FocusMarkShown) {
    const KeyScreen::Box& b = s.boxes[s.focused];
    DrawFocusMark(b.left, b.top, b.right, b.bottom);
  }
}
