// The game panel of the options overlay: a game's own rows, the game switches, Exit, sound and select rows.
#include <cstdio>

#include "frontend/key_controls.h"
#include "frontend/options.h"
#include "games/high_scores.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "games/sentences.h"
#include "gfx/blitters.h"
#include "gfx/text.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/game_table.h"
#include "shell/input.h"
#include "sound/channels.h"
#include "sound/effects.h"

namespace {

// Draws and hit-tests the options panels of both games in one go: a control is tested, coloured
// and drawn in the same call and reports its click by returning 1. SolitairePanel and TavroPanel
// run these helpers once per overlay frame, change the games' globals directly and return 1 when
// the overlay should close. Colours are set through SetFont before each text, and a text is
// measured while the font it is laid out in is current, so the order of those calls matters.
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
  const Sentence said = ControlSentence(label, selected ? ControlState::Selected : ControlState::Plain);
  const int key = RowKeyControl(row, buttonX, width, said.text);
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
    if (!ValueButton(text, row, textX, buttonX, width, i == selected, ValueSentence(r.label, text).text)) continue;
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

// Switching to `game`: it starts anew in the current location, and the overlay reopens over it
// once one of its frames has run.
void SwitchTo(const GameRecord& game) {
  GameMode = game.mode;
  if (game.switchIn) game.switchIn();
  LoadLocation(CurrentLocation);
  OptionsOpen = 2;
  PendingScore = 0;
}

// The switch buttons of every other game, in table order from the left, each said as "Play" and
// the game's name; 1 when one was clicked.
int SwitchButtons(const GameRecord& current) {
  int x = PanelOrigin.x + kPanelSwitchX;
  int clicked = 0;
  for (int i = 0; i < GameCount(); ++i) {
    const GameRecord& game = *GameAt(i);
    if (game.mode == current.mode || !game.switchButton || !game.switchButtonOver) continue;
    if (ImageButton(*game.switchButton, *game.switchButtonOver, x, PanelOrigin.y + kPanelImageButtonY,
                    SwitchSentence(game.name ? game.name : "").text)) {
      SwitchTo(game);
      clicked = 1;
    }
    x += game.switchButton->width + kPanelSwitchX;
  }
  return clicked;
}

// A game's button row: a wide row button; one with an availability test is dim and inert while
// unavailable (said with ", not available") and bright while it reacts. It is said without the
// blanks its text may begin with. 1 when it was clicked or Enter acted on it.
int GameButton(const GamePanelRow& r) {
  if (!r.available) return WideRowButton(r.text, r.row, r.x);
  if (!r.available()) {
    RowKeyControl(r.row, r.x, kPanelWideRow, ControlSentence(r.text, ControlState::Unavailable).text, false);
    SetFont(1, 170, 120, 0);
    RowLabel(r.text, r.row, r.x);
    return 0;
  }
  const int key = RowKeyControl(r.row, r.x, kPanelWideRow, ControlSentence(r.text).text);
  const int hover = RowButtonHover(r.row, r.x, kPanelWideRow) || (key & KeyFocused);
  const int clicked = RowButtonClicked(r.row, r.x, kPanelWideRow) || (key & KeyActed);
  ClickColour();
  if (hover) HoverColour();
  RowLabel(r.text, r.row, r.x);
  return clicked;
}

// A game's choice row: its label, then values "1" to "values", each said by the row's `said`
// (else as the label and the value); returns 1 when one was clicked or acted on.
int GameChoice(const GamePanelRow& r) {
  LabelColour();
  RowLabel(r.text, r.row, 0);
  const int labelWidth = MeasureText(r.text);
  int hovered = -1, clicked = -1;
  char text[32], own[96];
  for (int i = 0; i < r.values; ++i) {
    const int x = labelWidth + r.valueOffset + r.valueStep * i;
    if (r.hint && RowButtonHover(r.row, x, r.valueWidth)) hovered = i;
    std::snprintf(text, sizeof text, "%d", i + 1);
    if (r.said) r.said(i, own, sizeof own);
    const Sentence label = r.said ? Sentence().Add(own) : ValueSentence(r.text, text);
    const int selected = r.selected && r.selected() == i;
    if (!ValueButton(text, r.row, x, x, r.valueWidth, selected, label.text)) continue;
    clicked = i;
    if (!r.closes && r.onClick) r.onClick(i);
  }
  if (clicked >= 0 && r.closes && r.onClick) r.onClick(clicked);
  if (hovered >= 0) {
    r.hint(hovered, text, sizeof text);
    SetFont(1, 240, 200, 180);
    DrawText(text, MouseState.frameX - MeasureText(text) / 2, MouseState.frameY - 16);
  }
  return clicked >= 0;
}

// One of a game's rows; 1 when its click closes the panel.
int GameRow(const GamePanelRow& r) {
  const int clicked = r.kind == GamePanelRow::Choice ? GameChoice(r) : GameButton(r);
  if (clicked && r.kind == GamePanelRow::Button && r.onClick) r.onClick(0);
  return clicked && r.closes;
}

// Rows 5 and 6: the music track chooser, the deck and the location pickers; 1 asks to close.
int SelectRows() {
  if (WideRowButton("Select Music Track", 5, 0)) {
    OpenTrackList();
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
  // Inverse of LevelStepValue: 12552 gives 2552 / 638 - 1 = 3, shown as "4". A level between two
  // steps shows the lower one, and one well under 10000 goes negative and ends as 0.
  const int step = (level - 10000) / 638 - 1;
  return step > 0 ? step : 0;
}

int LevelStepValue(int step) { return 10638 + 638 * step; }

int GamePanel(const GameRecord& game) {
  int close = 0;
  ChooseCursorSet(kCursorPreviewX, kCursorPreviewY, kCursorPreviewSize, kCursorPreviewSize);
  PanelTextState();
  bool firstButton = true;
  for (int i = 0; i < game.panelRowCount; ++i) {
    const GamePanelRow& row = game.panelRows[i];
    if (row.kind == GamePanelRow::Button && firstButton) {
      KeyControlIsFirst();  // the keys start on the game's first button
      firstButton = false;
    }
    if (GameRow(row)) close = 1;
  }
  if (SwitchButtons(game)) close = 1;
  if (ExitButton()) {
    GameMode = GameModeLeave;
    if (game.newGame) game.newGame();
    close = 1;
  }
  SoundLevelRows();
  if (SelectRows()) close = 1;
  return close;
}
