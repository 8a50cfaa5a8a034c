// Key play of the Tavro game: a said focus over the 25 grid cards and DEAL, picks and deals by keys, the mark.
#include "games/tavro_keys.h"

#include "games/high_scores.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "games/sentences.h"
#include "games/tavro.h"
#include "gfx/focus_mark.h"
#include "shell/app.h"
#include "shell/key_focus.h"
#include "shell/speech.h"

namespace {

// A card lies in the grid cell: dealt there and neither gone to the hand row nor falling away.
bool CardInCell(int cell) {
  const uint8_t f = Tavro.Grid[cell].flags;
  return (f & CellOccupied) && !(f & CellDropping);
}

bool DealUnderWay() { return Tavro.TavroState == NewGame || Tavro.TavroState == NewHand || Tavro.TavroState == Dealing; }

// While a hand is dealt the focused cell waits for its card; at any other time a cell without
// one (after the result, at the game's end) leaves the focus to DEAL, the next thing to press.
void KeepFocusOnACard() {
  TavroGameState& t = Tavro;
  if (t.KeyFocus == kTavroFocusDeal || CardInCell(t.KeyFocus) || DealUnderWay()) return;
  t.KeyFocusColumn = t.KeyFocus % 5;
  t.KeyFocus = kTavroFocusDeal;
}

void SayFocus() {
  const TavroGameState& t = Tavro;
  Say(t.KeyFocus == kTavroFocusDeal ? DealSentence(t).text : GridCellSentence(t, t.KeyFocus).text);
}

// Left and Right along a row, Up and Down between rows; below the bottom row lies DEAL, and Up
// from DEAL returns to the column it was left from. At an edge the focus stays.
void Move(int dx, int dy) {
  TavroGameState& t = Tavro;
  if (t.KeyFocus == kTavroFocusDeal) {
    if (dy < 0 && (DealUnderWay() || CardInCell(20 + t.KeyFocusColumn))) t.KeyFocus = 20 + t.KeyFocusColumn;
    return;
  }
  const int row = t.KeyFocus / 5, column = t.KeyFocus % 5;
  if (dx) {
    const int to = column + dx;
    if (to >= 0 && to < 5) t.KeyFocus = row * 5 + to;
  } else if (row + dy > 4) {
    t.KeyFocusColumn = column;
    t.KeyFocus = kTavroFocusDeal;
  } else if (row + dy >= 0) {
    t.KeyFocus = (row + dy) * 5 + column;
  }
}

}  // namespace

void TavroKeysBeginFrame() {
  TavroGameState& t = Tavro;
  t.KeyClick = -1;
  t.KeyDeal = 0;
  // The panel was over the table: once it is gone, the table says where the game stands.
  if (PanelJustClosed(&t.KeyCovered)) Say(TavroScreenSentence(t).text);
  const FocusKeys k = ReadFocusKeys();
  if (t.KeyFocus < 0 || t.KeyFocus > kTavroFocusDeal) t.KeyFocus = 0;
  KeepFocusOnACard();
  if (k.state) Say(TavroTableSentence(t).text);
  if (k.deal) t.KeyDeal = 1;
  if (k.reveal) {
    SayFocus();
    return;
  }
  if (k.dx || k.dy) {
    Move(k.dx, k.dy);
    SayFocus();
  }
  if (!k.act) return;
  if (t.KeyFocus == kTavroFocusDeal) {
    t.KeyDeal = 1;
    return;
  }
  const GridCell& cell = t.Grid[t.KeyFocus];
  const bool picking = t.TavroState == RevealSelect || t.TavroState == HandSelect;
  if (picking && (cell.flags & CellOccupied) && !(cell.flags & CellDropping)) t.KeyClick = t.KeyFocus;
  else Say(TavroPromptSentence(t).text);  // a click there would do nothing: what to do instead
}

int TavroKeyClicksCell(int cell) { return Tavro.KeyClick == cell ? 1 : 0; }

int TavroKeyPressesDeal() { return Tavro.KeyDeal; }

void TavroKeysEndFrame() {
  if (OptionsOpen) Tavro.KeyCovered = 1;
  // A frame the panel or the name entry is about to freeze behind it keeps no mark.
  if (!FocusMarkShown || OptionsOpen || HighScoreOfferDue()) return;
  KeepFocusOnACard();  // the hand this frame ended took the focused card
  const TavroGameState& t = Tavro;
  if (t.KeyFocus == kTavroFocusDeal) {
    const Image& deal = MenuImages[MenuDealButton];
    DrawFocusMark(kDealButtonX, kDealButtonY, kDealButtonX + deal.width - 1, kDealButtonY + deal.height - 1);
    return;
  }
  // Around the card as drawn, raised up and right by 2 pixels; a cell still waiting for its card
  // in the deal shows no mark.
  if (!CardInCell(t.KeyFocus)) return;
  const GridCell& cell = t.Grid[t.KeyFocus];
  const int w = CardBack.width, h = CardBack.height;
  const int left = cell.x - w / 2 + 2, top = cell.y - h / 2 - 2;
  DrawFocusMark(left, top, left + w - 1, top + h - 1);
}
