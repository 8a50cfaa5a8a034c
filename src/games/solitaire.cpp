// The Solitaire game: frame step, deal, stock and waste, picking up and dropping, auto moves, undo.
#include "games/solitaire.h"

#include <cstring>

#include "display/cursors.h"
#include "games/high_scores.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "shell/app.h"
#include "shell/input.h"
#include "shell/ticks.h"
#include "sound/channels.h"
#include "sound/effects.h"

int SolitaireState = SolSetup;
int DealIndex = 0;
int MoveSource = FromNone;
int MoveColumn = 0;
int DrawCount = 3;
int UndoAvailable = 0;
int SolitaireStarted = 0;
uint32_t DealTimer = 0;
Card Tableau[7][kColumnCapacity] = {};
int TableauCount[7] = {};
Card Foundations[4][kFoundationCapacity] = {};
int FoundationCount[4] = {};
Pile Stock = {}, Waste = {}, HeldCards = {};
int ColumnExtent[7] = {};

namespace {

constexpr uint32_t kFrameMs = 34;     // 33.333 ms in whole milliseconds
constexpr uint32_t kDealPauseMs = 1000;
constexpr int kStandardCards = 52;

uint32_t previousFrameTick = 0;
int doubleClickCounter = 0;
uint32_t doubleClickTick = 0;

// One level of undo: every pile at full capacity, the counts and the score.
struct UndoSnapshot {
  Card foundations[4][kFoundationCapacity];
  Card columns[7][kColumnCapacity];
  Card stock[kPileCapacity];
  Card waste[kPileCapacity];
  int foundationCount[4];
  int columnCount[7];
  int stockCount, wasteCount;
  int totalScore, playThrough;
};
UndoSnapshot Undo = {};

int ScreenW() { return Screen.width; }
int ScreenH() { return Screen.height; }
void Effect(int number) { PlayEffect(number, EffectsLevel, EffectsLevel); }
int LeftClicked() { return IsMouseClicked(0, 0, ScreenW(), ScreenH(), 1); }

Card FaceValue(Card c) { return c & ~CardFaceDown; }
bool IsFaceDown(Card c) { return (c & CardFaceDown) != 0; }
int RankIndex(Card c) { return FaceValue(c) % 13; }
int SuitIndex(Card c) { return FaceValue(c) / 13; }
int Colour(Card c) { return SuitIndex(c) & 1; }

void Push(Pile& pile, Card c) {
  if (pile.count < kPileCapacity) pile.cards[pile.count++] = c;
}
Card Pop(Pile& pile) { return pile.cards[--pile.count]; }

void PushColumn(int k, Card c) {
  if (TableauCount[k] < kColumnCapacity) Tableau[k][TableauCount[k]++] = c;
}
void PushFoundation(int k, Card c) {
  if (FoundationCount[k] < kFoundationCapacity) Foundations[k][FoundationCount[k]++] = c;
}

void TurnColumnTopUp(int k) {
  if (k >= 0 && k < 7 && TableauCount[k] > 0) Tableau[k][TableauCount[k] - 1] &= ~CardFaceDown;
}

int FoundationX(int k) { return 100 + 100 * k; }
int ColumnX(int k) { return 100 + 100 * k; }

bool OverColumn(int k) {
  const int x = ColumnX(k);
  return IsMouseOver(x - 45, 205, x + 45, 205 + ColumnExtent[k]) != 0;
}

// Foundation rule: an ace on an empty foundation, else the next rank up in the top card's suit.
bool FitsFoundation(int k, Card m) {
  if (FoundationCount[k] == 0) return RankIndex(m) == 0;
  const Card top = Foundations[k][FoundationCount[k] - 1];
  if (SuitIndex(top) != SuitIndex(m)) return false;
  const int t = RankIndex(top), a = RankIndex(m);
  return t == 0 ? a == 12 : (t >= 2 && a == t - 1);
}

// Column rule: a king on an empty column, else one rank lower in the other colour, never on
// an ace. A face-down top card takes nothing.
bool FitsColumn(int k, Card m) {
  if (TableauCount[k] == 0) return RankIndex(m) == 1;
  const Card top = Tableau[k][TableauCount[k] - 1];
  if (IsFaceDown(top) || RankIndex(top) == 0) return false;
  return Colour(m) != Colour(top) && RankIndex(m) == RankIndex(top) + 1;
}

void PutOnFoundation(int k, Card m) {
  PushFoundation(k, FaceValue(m));
  ScoreCard(FoundationX(k), 100, SuitIndex(m) + 1);
}

void ReturnHeldToSource() {
  switch (MoveSource) {
    case FromStock:
      for (int i = 0; i < HeldCards.count; ++i) Push(Stock, HeldCards.cards[i]);
      break;
    case FromWaste:
      for (int i = 0; i < HeldCards.count; ++i) Push(Waste, HeldCards.cards[i]);
      break;
    case FromColumnCard:
    case FromColumnStack:
      for (int i = 0; i < HeldCards.count; ++i) PushColumn(MoveColumn, HeldCards.cards[i]);
      break;
    default:
      break;
  }
  HeldCards.count = 0;
}

void StepBoard() {
  if (OptionsOpen) return;
  switch (SolitaireState) {
    case SolToWaste:
      Effect(3);
      if (HeldCards.count > 0) Push(Waste, FaceValue(Pop(HeldCards)));
      if (HeldCards.count == 0) SolitaireState = SolPlay;
      break;
    case SolToStock:
      Effect(3);
      if (HeldCards.count > 0) Push(Stock, Pop(HeldCards) | CardFaceDown);
      if (HeldCards.count == 0) SolitaireState = SolPlay;
      break;
    case SolNewDeal:
      Effect(2);
      for (int i = 0; i < 10; ++i) ShuffleCards(kStandardCards);
      UndoAvailable = 0;
      for (int& n : FoundationCount) n = 0;
      for (int& n : TableauCount) n = 0;
      Stock.count = Waste.count = HeldCards.count = 0;
      DealIndex = 0;
      TotalScore = 0;
      PlayThrough = 0;
      ScorePopup = {};
      MoveSource = FromNone;
      SolitaireState = 1;
      DealTimer = TickCount();
      break;
    case SolFillStock:
      for (int i = 28; i < kStandardCards; ++i) Push(Stock, DeckOrder[i] | CardFaceDown);
      SolitaireState = SolPlay;
      break;
    default:
      if (SolitaireState >= 1 && SolitaireState <= 7) {
        if (TickCount() - DealTimer < kDealPauseMs) break;
        const int r = SolitaireState;
        Effect(3);
        for (int k = r - 1; k < 7; ++k) {
          if (DealIndex < kStandardCards) PushColumn(k, DeckOrder[DealIndex] | CardFaceDown);
          ++DealIndex;
        }
        TurnColumnTopUp(r - 1);
        SolitaireState = r + 1;
      }
      break;
  }
}

void DrawWinner() {
  SetTextShadow(1, 1, 1);
  SetFont(2, 200, 200, 200);
  const char* text = "YOU'RE A WINNER!!!";
  DrawText(text, ScreenW() / 2 - MeasureText(text) / 2, ScreenH() - 50);
}

bool BoardCleared() {
  if (Waste.count || Stock.count) return false;
  for (int n : TableauCount)
    if (n) return false;
  return true;
}

void PlayWithoutHeldCards(int doubleClick) {
  const int H = ScreenH();
  if (BoardCleared()) {
    // This frame drew the final score already: the name entry shows over it.
    OfferHighScoreAtFrameEnd(0, PendingScore, 0);
    PendingScore = 0;
    UndoAvailable = 0;
    SolitaireState = SolNewDeal;
    OptionsOpen = 1;
    DrawWinner();
    StopStream(0);
    PlayEffectAsStream(10, 0);
  }
  if (IsMouseClicked(0, 0, ScreenW(), H, 2)) OptionsOpen = 1;

  // Stock: draw up to DrawCount cards, or turn the waste back when the stock is empty.
  if ((Stock.count || Waste.count) && IsMouseOver(207, H - 135, 297, H - 25) && LeftClicked()) {
    Effect(1);
    SaveUndo();
    if (Stock.count) {
      MoveSource = FromStock;
      const int n = Stock.count < DrawCount ? Stock.count : DrawCount;
      for (int i = Stock.count - n; i < Stock.count; ++i) Push(HeldCards, Stock.cards[i]);
      Stock.count -= n;
      if (doubleClick) SolitaireState = SolToWaste;
    } else {
      PlayThrough += 1;
      SolitaireState = SolToStock;
      for (int i = 0; i < Waste.count; ++i) Push(HeldCards, Waste.cards[i]);
      Waste.count = 0;
    }
  }

  // Waste: pick up its top card.
  if (HeldCards.count == 0 && IsMouseOver(379, H - 135, 469 + 14 * DrawCount, H - 25) && Waste.count &&
      LeftClicked()) {
    SaveUndo();
    Effect(1);
    Push(HeldCards, Pop(Waste));
    MoveSource = FromWaste;
    if (doubleClick) AutoMove();
  }

  // Columns: pick up the face-up card under the pointer and everything above it.
  for (int k = 0; k < 7 && HeldCards.count == 0; ++k) {
    const int n = TableauCount[k];
    if (n == 0 || !OverColumn(k) || !LeftClicked()) continue;
    int index = (MouseState.frameY - 213) / 16;
    if (index > n - 1) index = n - 1;
    if (index < 0) index = 0;
    if (IsFaceDown(Tableau[k][index])) continue;
    Effect(1);
    SaveUndo();
    for (int i = index; i < n; ++i) Push(HeldCards, Tableau[k][i]);
    TableauCount[k] = index;
    MoveColumn = k;
    MoveSource = HeldCards.count == 1 ? FromColumnCard : FromColumnStack;
    if (doubleClick && HeldCards.count == 1) AutoMove();
  }
}

void DropHeldCards() {
  const int H = ScreenH();
  Effect(3);
  const Card bottom = HeldCards.cards[0];
  bool placed = false;
  switch (MoveSource) {
    case FromStock:
      if (IsMouseOver(334, H - 135, 514, H - 25)) {
        SolitaireState = SolToWaste;
        return;
      }
      break;
    case FromWaste:
    case FromColumnCard:
      for (int k = 0; k < 4 && !placed; ++k) {
        const int x = FoundationX(k);
        if (IsMouseOver(x - 65, 25, x + 65, 215) && FitsFoundation(k, bottom)) {
          PutOnFoundation(k, bottom);
          placed = true;
        }
      }
      for (int k = 0; k < 7 && !placed; ++k) {
        if (OverColumn(k) && FitsColumn(k, bottom)) {
          PushColumn(k, bottom);
          placed = true;
        }
      }
      break;
    case FromColumnStack:
      for (int k = 0; k < 7 && !placed; ++k) {
        if (OverColumn(k) && FitsColumn(k, bottom)) {
          for (int i = 0; i < HeldCards.count; ++i) PushColumn(k, HeldCards.cards[i]);
          placed = true;
        }
      }
      break;
    default:
      break;
  }
  if (!placed) {
    ReturnHeldToSource();
    return;
  }
  HeldCards.count = 0;
  if (MoveSource == FromColumnCard || MoveSource == FromColumnStack) TurnColumnTopUp(MoveColumn);
}

}  // namespace

void RunSolitaireFrame() {
  WaitUntilElapsed(previousFrameTick, kFrameMs);
  previousFrameTick = TickCount();
  PanelCallback = SolitairePanelRoutine;
  SelectCursor(NormalCursor);
  if (IsMouseHeld(0, 0, ScreenW(), ScreenH(), 1)) SelectCursor(PressedCursor);

  if (!SolitaireStarted) {
    SolitaireStarted = 1;
    DrawCount = 3;
    for (int i = 0; i < 10; ++i) ShuffleCards(kStandardCards);
    SolitaireState = SolNewDeal;
  }

  StepBoard();

  DrawScoreTexts();
  DrawSolitaire();
  StepScorePopup();
  PendingScore = TotalScore;

  const int doubleClick = DoubleClick();
  if (SolitaireState != SolPlay) return;
  if (HeldCards.count == 0) {
    PlayWithoutHeldCards(doubleClick);
  } else if (!IsMouseHeld(0, 0, ScreenW(), ScreenH(), 1)) {
    DropHeldCards();
  }
}

void SaveUndo() {
  std::memcpy(Undo.foundations, Foundations, sizeof Undo.foundations);
  std::memcpy(Undo.columns, Tableau, sizeof Undo.columns);
  std::memcpy(Undo.stock, Stock.cards, sizeof Undo.stock);
  std::memcpy(Undo.waste, Waste.cards, sizeof Undo.waste);
  std::memcpy(Undo.foundationCount, FoundationCount, sizeof Undo.foundationCount);
  std::memcpy(Undo.columnCount, TableauCount, sizeof Undo.columnCount);
  Undo.stockCount = Stock.count;
  Undo.wasteCount = Waste.count;
  Undo.totalScore = TotalScore;
  Undo.playThrough = PlayThrough;
  UndoAvailable = 1;
}

void RestoreUndo() {
  std::memcpy(Foundations, Undo.foundations, sizeof Undo.foundations);
  std::memcpy(Tableau, Undo.columns, sizeof Undo.columns);
  std::memcpy(Stock.cards, Undo.stock, sizeof Undo.stock);
  std::memcpy(Waste.cards, Undo.waste, sizeof Undo.waste);
  std::memcpy(FoundationCount, Undo.foundationCount, sizeof Undo.foundationCount);
  std::memcpy(TableauCount, Undo.columnCount, sizeof Undo.columnCount);
  Stock.count = Undo.stockCount;
  Waste.count = Undo.wasteCount;
  TotalScore = Undo.totalScore;
  PlayThrough = Undo.playThrough;
  HeldCards.count = 0;
  MoveSource = FromNone;
  UndoAvailable = 0;
}

int AutoMove() {
  if (HeldCards.count != 1) return 0;
  const Card m = HeldCards.cards[0];
  const int a = RankIndex(m), s = SuitIndex(m);
  bool moved = false;
  auto tryFoundations = [&] {
    for (int k = 0; k < 4 && !moved; ++k) {
      if (FoundationCount[k] == 0) continue;
      const Card top = Foundations[k][FoundationCount[k] - 1];
      const int t = RankIndex(top) == 0 ? 13 : RankIndex(top);
      if (SuitIndex(top) == s && t == a + 1) {
        PutOnFoundation(k, m);
        moved = true;
      }
    }
  };
  if (a == 0) {
    for (int k = 0; k < 4 && !moved; ++k) {
      if (FoundationCount[k] == 0) {
        PutOnFoundation(k, m);
        moved = true;
      }
    }
  } else if (a == 1) {
    for (int k = 0; k < 7 && !moved; ++k) {
      if (TableauCount[k] == 0) {
        PushColumn(k, FaceValue(m));
        moved = true;
      }
    }
    if (!moved) tryFoundations();
  } else {
    tryFoundations();
    for (int k = 0; k < 7 && !moved; ++k) {
      if (TableauCount[k] == 0) continue;
      const Card top = Tableau[k][TableauCount[k] - 1];
      if (!IsFaceDown(top) && RankIndex(top) != 0 && Colour(top) != Colour(m) && RankIndex(top) == a - 1) {
        PushColumn(k, FaceValue(m));
        moved = true;
      }
    }
  }
  if (!moved) return 0;
  HeldCards.count = 0;
  if (MoveSource == FromColumnCard || MoveSource == FromColumnStack) TurnColumnTopUp(MoveColumn);
  MoveSource = FromNone;
  Effect(9);
  return 1;
}

int DoubleClick() {
  if (doubleClickCounter <= 0) {
    if (LeftClicked()) {
      doubleClickCounter = 7;
      doubleClickTick = TickCount();
    }
    return 0;
  }
  if (TickCount() - doubleClickTick < 16) return 0;
  doubleClickCounter -= 1;
  doubleClickTick = TickCount();
  return LeftClicked();
}
