// The options overlay loop, the row-button geometry and the cursor-set chooser.
#include "frontend/options.h"

#include <cstdio>
#include <cstring>

#include "cards/cards.h"
#include "display/cursors.h"
#include "display/display.h"
#include "frontend/key_controls.h"
#include "gfx/focus_mark.h"
#include "frontend/pickers.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "games/sentences.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "gfx/text.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/input.h"
#include "shell/ticks.h"
#include "sound/channels.h"
#include "sound/effects.h"

// Runs the options overlay as a modal loop over a snapshot of the frame, and gives the panels
// their row-button geometry and cursor chooser. Each pass centres the background, lets the routine
// in PanelCallback draw and hit-test its controls between BeginKeyScreen and EndKeyScreen, then
// presents and pumps messages. Panels answer through their return value and the picker request
// flags, which the loop acts on after the frame is shown. The row helpers measure from
// PanelOrigin, so PlaceCentred has to run before them.
PanelOriginRecord PanelOrigin;
Image MenuSnapshot;
int DeckPickerRequested = 0;
int LocationPickerRequested = 0;

namespace {

int RowLeft(int x) { return PanelOrigin.x + x + kPanelButtonLeft; }
// With a step of 35 and a top of 104, row 2 starts 174 pixels below the panel's top edge.
int RowTop(int row) { return PanelOrigin.y + kPanelRowStep * row + kPanelRowTop; }

}  // namespace

void PlaceCentred(const Image& background) {
  // A 500 pixel wide background on an 800 pixel Screen lands at 400 - 250 = 150; one wider than
  // the Screen gives a negative origin.
  PanelOrigin.x = Screen.width / 2 - background.width / 2;
  PanelOrigin.y = Screen.height / 2 - background.height / 2;
}

void RunModalFrameTail() {
  // Paced like the games' frames: a static panel needs no more presents than a game does.
  static uint32_t previous = 0;
  WaitUntilElapsed(previous, kModalFrameMs);
  // Stamped after the wait, so a late frame moves the schedule on and is not made up by shorter
  // ones. The stamp is shared by every caller of this function.
  previous = TickCount();
  if (IsWindowMinimised()) SkipPresent();
  else PresentFrame();
  PumpMessages();
  SoundUpdate();
  KeepThemePlaying(kThemeWorkingCopy, 0);
  KeepAmbiencePlaying(kAmbienceWorkingCopy, 1);
}

void SelectModalCursor() {
  // SelectCursor also dispatches waiting messages, so the held test below sees fresh button state.
  SelectCursor(NormalCursor);
  if (IsMouseHeld(0, 0, Screen.width, Screen.height, 1)) SelectCursor(PressedCursor);
}

int RowButtonHover(int row, int x, int width) {
  return IsMouseOver(RowLeft(x), RowTop(row), RowLeft(x) + width, RowTop(row) + kPanelRowHeight);
}

int RowButtonClicked(int row, int x, int width) {
  if (!IsMouseClicked(RowLeft(x), RowTop(row), RowLeft(x) + width, RowTop(row) + kPanelRowHeight, 1)) return 0;
  PlayEffect(1, EffectsLevel, EffectsLevel);
  return 1;
}

void RowLabel(const char* text, int row, int x) {
  DrawText(text, PanelOrigin.x + x + kPanelLabelLeft, PanelOrigin.y + kPanelRowStep * row + kPanelLabelBaseline);
}

void ChooseCursorSet(int x, int y, int width, int height) {
  SetClipRect(0, 0, Screen.width, Screen.height);
  int shown[2];
  int count = 0;
  // Leaves out the set in use: with set 1 current, shown becomes 0 and 2.
  for (int set = 0; set < 3 && count < 2; ++set)
    if (set != CursorSetIndex) shown[count++] = set;
  int chosen = -1;
  for (int j = 0; j < count; ++j) {
    const int left = x - width / 2;
    // For a height of 32 the tops are y - 16 and y + 18, leaving a 2 pixel gap.
    const int top = y + j * (height + 2) - height / 2;
    const int shape = CursorSets[shown[j]][0];
    Image* preview = &CursorShapes[shape].frames[0];
    const int key = KeyControl(left, top, left + width, top + height, PointerStyleSentence(shown[j]).text);
    DrawAlphaImageScaled(preview, left, top, width, height);
    if (IsMouseOver(left, top, left + width, top + height) || (key & KeyFocused)) {
      // Two more copies, one pixel right and one down, thicken the preview under the pointer or
      // with the key focus.
      DrawAlphaImageScaled(preview, left + 1, top, width, height);
      DrawAlphaImageScaled(preview, left, top + 1, width, height);
      // The pointer is tested again because key focus also leads here; without it a click anywhere
      // would choose the focused preview.
      if (IsMouseOver(left, top, left + width, top + height) && IsMouseClicked(0, 0, Screen.width, Screen.height, 1))
        chosen = shown[j];
    }
    if (key & KeyActed) {
      // The preview then shows the style given up: what is said is the style now in use.
      chosen = shown[j];
      // Has to come before the next KeyControl call, which clears the acted state this depends on.
      KeyControlSays(ControlSentence(PointerStyleSentence(chosen).text, ControlState::InUse).text);
    }
  }
  // Applied after the loop, so both previews of this frame are drawn and hit-tested against the
  // same current set.
  if (chosen >= 0) {
    PlayEffect(1, EffectsLevel, EffectsLevel);
    UseCursorSet(chosen);
  }
}

int OptionsOverlay() {
  if (OptionsOpen == 0) return 0;
  const int w = Screen.width, h = Screen.height;
  MenuSnapshot.width = w;
  MenuSnapshot.height = h;
  MenuSnapshot.pixels = static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(w) * h * 2));
  std::memcpy(MenuSnapshot.pixels, Screen.textTarget, static_cast<size_t>(w) * h * 2);
  MenuSnapshot.keyColour = MenuSnapshot.pixels[0];
  PlayEffect(4, EffectsLevel, EffectsLevel);

  // The keys' focus over the panel's controls; a new panel (the track chooser) opens anew, and
  // back from it the panel's focus is where it left, as after a picker.
  static KeyScreen keys;
  PanelRoutine keysPanel = nullptr;
  int panelFocus = -1;
  for (;;) {
    Image& background = MenuImages[MenuMain];
    PlaceCentred(background);
    SelectModalCursor();
    if (!IsWindowMinimised()) {
      DrawImage(&MenuSnapshot, 0, 0);
      DrawImage(&background, PanelOrigin.x, PanelOrigin.y);
    }
    // keysPanel is the panel the key focus was last opened for, so this runs on the first pass and
    // whenever a panel swaps PanelCallback.
    if (PanelCallback != keysPanel) {
      const bool chooser = PanelCallback == ChooseMusicTrack;
      if (chooser) panelFocus = keys.focused;
      OpenKeyScreen(keys, chooser ? "Music tracks" : "Options");
      // Has to follow OpenKeyScreen, which resets the focus to -1.
      if (!chooser && keysPanel == ChooseMusicTrack) keys.focused = panelFocus;
      keysPanel = PanelCallback;
    }
    BeginKeyScreen(keys);
    int close = 0;
    if (PanelCallback != nullptr && PanelCallback() != 0) close = 1;
    EndKeyScreen(keys);
    if (FocusMarkShown && FocusDrawing && keysPanel != ChooseMusicTrack && !IsWindowMinimised()) {
      // Key play's help, under the panel's image buttons.
      SetTextShadow(1, 1, 1);
      SetTextBlend(1);
      SetFont(0, 235, 215, 160);
      DrawText(kPanelKeyHelp, PanelOrigin.x + background.width / 2 - MeasureText(kPanelKeyHelp) / 2,
               PanelOrigin.y + kPanelKeyHelpBaseline);
    }
    RunModalFrameTail();
    if (IsMouseClicked(0, 0, w, h, 2)) close = 1;
    if (WasKeyPressed(VK_ESCAPE)) close = 1;
    // Closing a panel opened from another goes back one level only. PreviousPanel is cleared, so
    // the next close ends the overlay.
    if (close && PreviousPanel != nullptr) {
      PlayEffect(4, EffectsLevel, EffectsLevel);
      PanelCallback = PreviousPanel;
      PreviousPanel = nullptr;
      PumpMessages();
      close = 0;
    }
    if (DeckPickerRequested) {
      const int deck = CurrentDeck;
      DrawImage(&MenuSnapshot, 0, 0);
      DeckPicker();
      DeckPickerRequested = 0;
      // With the deck unchanged the overlay stays open even if a close was asked for in this pass;
      // after a new choice that close still holds.
      if (CurrentDeck == deck) close = 0;
      ReturnToKeyScreen(keys);
    }
    if (LocationPickerRequested) {
      const int location = CurrentLocation;
      DrawImage(&MenuSnapshot, 0, 0);
      LocationPicker();
      LocationPickerRequested = 0;
      ReturnToKeyScreen(keys);
      // Skips the close test below, so leaving the picker without a new location returns to the
      // panel.
      if (CurrentLocation == location) continue;
    }
    if (close) break;
  }

  PlayEffect(4, EffectsLevel, EffectsLevel);
  PumpMessages();
  // From 2 it drops to 1, which is still non-zero, so the next call opens the overlay once more.
  OptionsOpen = OptionsOpen == 2 ? 1 : 0;
  FreeBlock(&MenuSnapshot.pixels);
  return 1;
}
