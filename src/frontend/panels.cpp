// The two game panels of the options overlay and their shared sound level rows.
#include <cstdio>

#include "frontend/key_controls.h"
#include "frontend/options.h"
#include "games/high_scores.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "gfx/blitters.h"
#include "gfx/text.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/input.h"
#include "sound/channels.h"
#include "sound/effects.h"

namespace {

void LabelColour() { SetFont(1, 250, 250, 250); }
void HoverColour() { SetFont(4, 240, 200, 180); }
void ClickColour() { SetFont(4, 250, 250, 250); }

// The row button of `row` at panel offset x, `width` wide, as a control of the keys, said as
// `label`: KeyActed when Enter acts on it, which then plays the select sound as a click does.
int RowKeyControl(int row, int x, int width, const char* label, bool acts = true) {
  const int left = PanelOrigin.x + x + kPanelButtonLeft, top = PanelOrigin.y + kPanelRowStep * row + kPanelRowTop;
  int key = KeyControl(left, top, left + width, top + kPanelRowHeight, label);
  if (!acts) key &= ~KeyActed;
  if (key & KeyActed) PlayEffect(1, EffectsLevel, EffectsLevel);
  return key;
}

// A full-width row button: hover and click colours, then its text; 1 when clicked (or Enter
// acts on it). The key focus looks as the pointer does.
int WideRowButton(const char* text, int row, int x) {
  const int key = RowKeyControl(row, x, kPanelWideRow, text);
  const int hover = RowButtonHover(row, x, kPanelWideRow) || (key & KeyFocused);
  const int clicked = RowButtonClicked(row, x, kPanelWideRow) || (key & KeyActed);
  LabelColour();
  if (hover) HoverColour();
  if (clicked) ClickColour();
  RowLabel(text, row, x);
  return clicked;
}

// A row button as wide as its text (measured in the label font); hover colour only.
int TextRowButton(const char* text, int row, int x) {
  LabelColour();
  const int width = MeasureText(text);
  const int key = RowKeyControl(row, x, width, text);
  const int hover = RowButtonHover(row, x, width) || (key & KeyFocused);
  const int clicked = RowButtonClicked(row, x, width) || (key & KeyActed);
  if (hover) HoverColour();
  RowLabel(text, row, x);
  return clicked;
}

// One value of a choice row: drawn at textX, its button at buttonX; 1 when clicked. Said as
// `label`, with ", selected" for the value in use.
int ValueButton(const char* text, int row, int textX, int buttonX, int width, int selected, const char* label) {
  char said[96];
  std::snprintf(said, sizeof said, "%s%s", label, selected ? ", selected" : "");
  const int key = RowKeyControl(row, buttonX, width, said);
  const int hover = RowButtonHover(row, buttonX, width) || (key & KeyFocused);
  const int clicked = RowButtonClicked(row, buttonX, width) || (key & KeyActed);
  SetFont(1, 170, 120, 0);
  if (hover) SetFont(1, 240, 200, 180);
  if (selected) SetFont(1, 250, 250, 250);
  RowLabel(text, row, textX);
  return clicked;
}

// An image button at (x, y): the hover image while the pointer is over the normal one (or the
// key focus is on it); 1 when clicked or acted on. Said as `label`; no sound of its own.
int ImageButton(Image& normal, Image& over, int x, int y, const char* label) {
  const int right = x + normal.width, bottom = y + normal.height;
  const int key = KeyControl(x, y, right, bottom, label);
  DrawImage(IsMouseOver(x, y, right, bottom) || (key & KeyFocused) ? &over : &normal, x, y);
  return IsMouseClicked(x, y, right, bottom, 1) || (key & KeyActed);
}

struct SoundRow {
  const char* label;
  int* level;
  int buttonOffset;
  int offOffset;
  int streamRow;  // -1: the effects row, which plays a sample instead
};

void SoundLevelRow(int row, const SoundRow& r) {
  LabelColour();
  RowLabel(r.label, row, 0);
  const int labelWidth = MeasureText(r.label);
  const int selected = SelectedLevelStep(*r.level);
  char text[4];
  for (int i = 0; i < 10; ++i) {
    int buttonX = labelWidth + r.buttonOffset + 20 * i;
    int textX = buttonX;
    int width = 15;
    if (i == 0) {
      // "Off" is drawn left of its button; the button reaches back over the whole word.
      std::snprintf(text, sizeof text, "Off");
      textX = labelWidth + r.offOffset;
      width = buttonX + width - textX;
      const int wordWidth = MeasureText(text);
      if (wordWidth > width) width = wordWidth;
      buttonX = textX;
    } else {
      std::snprintf(text, sizeof text, "%d", i + 1);
    }
    char label[64];
    std::snprintf(label, sizeof label, "%s %s", r.label, text);
    if (!ValueButton(text, row, textX, buttonX, width, i == selected, label)) continue;
    *r.level = LevelStepValue(i);
    if (r.streamRow >= 0) {
      SetStreamVolume(*r.level, *r.level, r.streamRow);
      SetStreamPan(*r.level, *r.level, r.streamRow);
    } else {
      PlayEffect(1, *r.level, *r.level);
    }
  }
}

void SoundLevelRows() {
  SoundLevelRow(2, {"Music Volume", &MusicLevel, 100, 84, 0});
  SoundLevelRow(3, {"Environment Volume", &EnvironmentLevel, 43, 27, 1});
  SoundLevelRow(4, {"Effects Volume", &EffectsLevel, 83, 67, -1});
}

int ExitButton() {
  return ImageButton(MenuImages[MenuExit], MenuImages[MenuExitOver], PanelOrigin.x + kPanelExitX,
                     PanelOrigin.y + kPanelImageButtonY, "Exit");
}

// The game-switch button: the other game starts anew in the current location, and
// the overlay reopens over it once one of its frames has run.
int SwitchButton(Image& normal, Image& over, int mode) {
  if (!ImageButton(normal, over, PanelOrigin.x + kPanelSwitchX, PanelOrigin.y + kPanelImageButtonY,
                   mode == 2 ? "Play Tavro" : "Play Solitaire"))
    return 0;
  GameMode = mode;
  if (mode == 2) TavroState = NewGame;
  else SolitaireState = SolNewDeal;
  LoadLocation(CurrentLocation);
  OptionsOpen = 2;
  PendingScore = 0;
  return 1;
}

// Rows 5 and 6: the music track chooser, the deck and the location pickers; 1 asks to close.
int SelectRows() {
  if (WideRowButton("Select Music Track", 5, 0)) {
    ListFiles("data\\sounds\\themes\\*.wav");
    AppendFiles("data\\sounds\\themes\\*.vag", NameList.count);
    PreviousPanel = PanelCallback;
    PanelCallback = ChooseMusicTrack;
  }
  int close = 0;
  if (TextRowButton("Select Card Deck", 6, 0)) {
    PlayEffect(1, EffectsLevel, EffectsLevel);
    DeckPickerRequested = 1;
    close = 1;
  }
  if (TextRowButton("Select Location", 6, kPanelLocationX)) {
    PlayEffect(1, EffectsLevel, EffectsLevel);
    LocationPickerRequested = 1;
    close = 1;
  }
  return close;
}

void PanelTextState() {
  SetTextShadow(0, 0, 0);
  SetTextBlend(1);
}

}  // namespace

int SelectedLevelStep(int level) {
  const int step = (level - 10000) / 638 - 1;
  return step > 0 ? step : 0;
}

int LevelStepValue(int step) { return 10638 + 638 * step; }

int SolitairePanel() {
  int close = 0;
  ChooseCursorSet(kCursorPreviewX, kCursorPreviewY, kCursorPreviewSize, kCursorPreviewSize);
  PanelTextState();

  KeyControlIsFirst();
  if (WideRowButton("Deal New Board", 0, 0)) {
    SolitaireState = SolNewDeal;
    PendingScore = 0;
    close = 1;
  }

  const char* undo = "        Undo Last Play";
  if (!UndoAvailable) {
    RowKeyControl(0, kPanelWideRow, kPanelWideRow, "Undo Last Play, not available", false);
    SetFont(1, 170, 120, 0);
    RowLabel(undo, 0, kPanelWideRow);
  } else {
    const int key = RowKeyControl(0, kPanelWideRow, kPanelWideRow, "Undo Last Play");
    const int hover = RowButtonHover(0, kPanelWideRow, kPanelWideRow) || (key & KeyFocused);
    const int clicked = RowButtonClicked(0, kPanelWideRow, kPanelWideRow) || (key & KeyActed);
    ClickColour();
    if (hover) HoverColour();
    RowLabel(undo, 0, kPanelWideRow);
    if (clicked) {
      RestoreUndo();
      SolitaireState = SolPlay;
      UndoAvailable = 0;
      close = 1;
    }
  }

  if (SwitchButton(MenuImages[MenuTavro], MenuImages[MenuTavroOver], 2)) close = 1;
  if (ExitButton()) {
    GameMode = 255;
    SolitaireState = SolNewDeal;
    close = 1;
  }

  const char* drawLabel = "Number Of Cards To Draw";
  LabelColour();
  RowLabel(drawLabel, 1, 0);
  const int labelWidth = MeasureText(drawLabel);
  static const char* const kCounts[3] = {"1", "2", "3"};
  for (int i = 0; i < 3; ++i) {
    const int x = labelWidth + 120 + 25 * i;
    char label[48];
    std::snprintf(label, sizeof label, "%s %s", drawLabel, kCounts[i]);
    if (ValueButton(kCounts[i], 1, x, x, 10, DrawCount == i + 1, label)) DrawCount = i + 1;
  }

  SoundLevelRows();
  if (SelectRows()) close = 1;
  return close;
}

int TavroPanel() {
  int close = 0;
  ChooseCursorSet(kCursorPreviewX, kCursorPreviewY, kCursorPreviewSize, kCursorPreviewSize);
  PanelTextState();

  const char* riskLabel = "Point Risk Level:";
  LabelColour();
  RowLabel(riskLabel, 1, 0);
  const int labelWidth = MeasureText(riskLabel);
  int selected = 0;
  for (int i = 0; i < 10; ++i)
    if (RiskLevels[i] == RiskLevel) selected = i;
  int hovered = -1;
  char text[16];
  for (int i = 0; i < 10; ++i) {
    const int x = labelWidth + 70 + 20 * i;
    if (RowButtonHover(1, x, 15)) hovered = i;
    std::snprintf(text, sizeof text, "%d", i + 1);
    char label[48];
    std::snprintf(label, sizeof label, "Point Risk Level %d, %d points", i + 1, RiskLevels[i]);
    if (!ValueButton(text, 1, x, x, 15, i == selected, label)) continue;
    RiskLevel = RiskLevels[i];
    LoadLocation(CurrentLocation);
    TavroState = NewGame;
    PendingScore = 0;
    close = 1;
  }
  if (hovered >= 0) {
    std::snprintf(text, sizeof text, "%d", RiskLevels[hovered]);
    SetFont(1, 240, 200, 180);
    DrawText(text, MouseState.frameX - MeasureText(text) / 2, MouseState.frameY - 16);
  }

  KeyControlIsFirst();
  if (WideRowButton("Start New Game", 0, 0)) {
    LoadLocation(CurrentLocation);
    TavroState = NewGame;
    PendingScore = 0;
    close = 1;
  }
  if (SwitchButton(MenuImages[MenuSol], MenuImages[MenuSolOver], 0)) close = 1;
  if (ExitButton()) {
    GameMode = 255;
    TavroState = NewGame;
    close = 1;
  }

  SoundLevelRows();
  if (SelectRows()) close = 1;
  return close;
}
