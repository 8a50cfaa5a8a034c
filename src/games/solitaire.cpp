// The Solitaire game: frame step, deal, stock and waste, picking up and dropping, auto moves, undo, panel rows, record.
#include "games/solitaire.h"

#include <cstring>

#include "display/cursors.h"
#include "games/high_scores.h"
#include "games/sentences.h"
#include "games/solitaire_keys.h"
#include "games/menu_images.h"
#include "games/screen_layout.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "shell/app.h"
#include "shell/input.h"
#include "shell/speech.h"
#include "shell/ticks.h"
#include "sound/channels.h"
#include "sound/effects.h"

// The one board behind every function here. SolitaireState chooses what StepBoard does in a frame,
// and mouse or key moves are taken only in SolPlay. Picked cards leave their pile for HeldCards,
// with MoveSource and MoveColumn recording where they must return if the move fails.
SolitaireGameState Solitaire;

namespace {

constexpr uint32_t kFrameMs = 34;     // 33.333 ms in whole milliseconds
// Runs once per deal, before the first row. DealTimer is not restarted between rows, so the later
// rows follow one per frame.
constexpr uint32_t kDealPauseMs = 1000;
constexpr int kStandardCards = 52;


int ScreenW() { return Screen.width; }
int ScreenH() { return Screen.height; }
void Effect(int number) { PlayEffect(number, EffectsLevel, EffectsLevel); }
int LeftClicked() { return IsMouseClicked(0, 0, ScreenW(), ScreenH(), 1); }

// Rank and suit are worked out by arithmetic on the id, so the face-down bit has to come off
// first. Id 27 gives rank index 27 % 13 = 1, a king, and suit index 27 / 13 = 2. Rank indexes run
// ace 0, king 1, queen 2, down to two 12.
Card FaceValue(Card c) { return c & ~CardFaceDown; }
bool IsFaceDown(Card c) { return (c & CardFaceDown) != 0; }
int RankIndex(Card c) { return FaceValue(c) % 13; }
int SuitIndex(Card c) { return FaceValue(c) / 13; }
int Colour(Card c) { return SuitIndex(c) & 1; }

// A full pile ignores the card.
void Push(Pile& pile, Card c) {
  if (pile.count < kPileCapacity) pile.cards[pile.count++] = c;
}
// Does not check for an empty pile: the caller must know that count is above 0.
Card Pop(Pile& pile) { return pile.cards[--pile.count]; }

void PushColumn(int k, Card c) {
  if (Solitaire.TableauCount[k] < kColumnCapacity) Solitaire.Tableau[k][Solitaire.TableauCount[k]++] = c;
}
void PushFoundation(int k, Card c) {
  if (Solitaire.FoundationCount[k] < kFoundationCapacity) Solitaire.Foundations[k][Solitaire.FoundationCount[k]++] = c;
}

// Clears the face-down bit of the column's last card. An empty column or a k outside 0..6 is left
// alone, so callers need not check after taking the last card away.
void TurnColumnTopUp(int k) {
  if (k >= 0 && k < 7 && Solitaire.TableauCount[k] > 0)
    Solitaire.Tableau[k][Solitaire.TableauCount[k] - 1] &= ~CardFaceDown;
}

int FoundationX(int k) { return 100 + 100 * k; }
int ColumnX(int k) { return 100 + 100 * k; }

// Columns stand 100 apart and reach 45 to each side, so the pointer is over one column at most.
// The height follows ColumnExtent, which belongs to the column as laid out.
bool OverColumn(int k) {
  const int x = ColumnX(k);
  return IsMouseOver(x - 45, 205, x + 45, 205 + Solitaire.ColumnExtent[k]) != 0;
}

// Foundation rule: an ace on an empty foundation, else the next rank up in the top card's suit.
bool FitsFoundation(int k, Card m) {
  if (Solitaire.FoundationCount[k] == 0) return RankIndex(m) == 0;
  const Card top = Solitaire.Foundations[k][Solitaire.FoundationCount[k] - 1];
  if (SuitIndex(top) != SuitIndex(m)) return false;
  // Going up in rank means going down in index, except at the ace: on an ace (0) comes the two
  // (12), on the two the three (11), and so on until the queen (2) takes the king (1). The test t
  // >= 2 closes a foundation topped by a king, which would otherwise accept index 0, the ace.
  const int t = RankIndex(top), a = RankIndex(m);
  return t == 0 ? a == 12 : (t >= 2 && a == t - 1);
}

// Column rule: a king on an empty column, else one rank lower in the other colour, never on
// an ace. A face-down top card takes nothing.
bool FitsColumn(int k, Card m) {
  if (Solitaire.TableauCount[k] == 0) return RankIndex(m) == 1;
  const Card top = Solitaire.Tableau[k][Solitaire.TableauCount[k] - 1];
  // The ace has to be refused by name: its index is 0, so the test below would let a king (1) of
  // the other colour go on it.
  if (IsFaceDown(top) || RankIndex(top) == 0) return false;
  // Down in rank is up in index: a king (1) takes a queen (2), and a three (11) takes a two (12).
  return Colour(m) != Colour(top) && RankIndex(m) == RankIndex(top) + 1;
}

// Both drops and AutoMove come through here, so a card on a foundation is always stored face up
// and always scored.
void PutOnFoundation(int k, Card m) {
  PushFoundation(k, FaceValue(m));
  ScoreCard(FoundationX(k), 100, SuitIndex(m) + 1);
}

// Appends the held cards bottom first, which restores their former order. Stock cards return face
// down because ClickStock copies them with their bit. No column card is turned up here, so a
// failed move reveals nothing.
void ReturnHeldToSource() {
  switch (Solitaire.MoveSource) {
    case FromStock:
      for (int i = 0; i < Solitaire.HeldCards.count; ++i) Push(Solitaire.Stock, Solitaire.HeldCards.cards[i]);
      break;
    case FromWaste:
      for (int i = 0; i < Solitaire.HeldCards.count; ++i) Push(Solitaire.Waste, Solitaire.HeldCards.cards[i]);
      break;
    case FromColumnCard:
    case FromColumnStack:
      for (int i = 0; i < Solitaire.HeldCards.count; ++i)
        PushColumn(Solitaire.MoveColumn, Solitaire.HeldCards.cards[i]);
      break;
    default:
      break;
  }
  Solitaire.HeldCards.count = 0;
}

void StepBoard() {
  // An open panel freezes the deal and any cards on their way between stock and waste; they go on
  // from the same state once it closes.
  if (OptionsOpen) return;
  switch (Solitaire.SolitaireState) {
    case SolToWaste:
      Effect(3);
      // One card a frame, taken from the end of HeldCards, so the order turns over: with A B C
      // held, the waste receives C, B, A and the first held card ends on top. That is why the
      // spoken sentence names HeldCards.cards[0].
      if (Solitaire.HeldCards.count > 0) Push(Solitaire.Waste, FaceValue(Pop(Solitaire.HeldCards)));
      if (Solitaire.HeldCards.count == 0) Solitaire.SolitaireState = SolPlay;
      break;
    case SolToStock:
      Effect(3);
      // Popping from the end reverses the waste again, so the card that was drawn first is back on
      // top of the stock and each play-through meets the cards in the same order.
      if (Solitaire.HeldCards.count > 0) Push(Solitaire.Stock, Pop(Solitaire.HeldCards) | CardFaceDown);
      if (Solitaire.HeldCards.count == 0) Solitaire.SolitaireState = SolPlay;
      break;
    case SolNewDeal:
      Effect(2);
      for (int i = 0; i < 10; ++i) ShuffleCards(kStandardCards);
      // The snapshot belongs to the old board and must not be restored over the new one.
      Solitaire.UndoAvailable = 0;
      for (int& n : Solitaire.FoundationCount) n = 0;
      for (int& n : Solitaire.TableauCount) n = 0;
      Solitaire.Stock.count = Solitaire.Waste.count = Solitaire.HeldCards.count = 0;
      Solitaire.DealIndex = 0;
      Solitaire.TotalScore = 0;
      Solitaire.PlayThrough = 0;
      Solitaire.ScorePopup = {};
      Solitaire.MoveSource = FromNone;
      // States 1 to 7 are the rows of the deal, handled in the default branch.
      Solitaire.SolitaireState = 1;
      Solitaire.DealTimer = TickCount();
      break;
    case SolFillStock:
      // The rows used 7 + 6 + 5 + 4 + 3 + 2 + 1 = 28 cards, so the other 24 start at index 28.
      for (int i = 28; i < kStandardCards; ++i) Push(Solitaire.Stock, DeckOrder[i] | CardFaceDown);
      Solitaire.SolitaireState = SolPlay;
      Say(SolitaireDealtSentence(Solitaire).text);
      break;
    default:
      if (Solitaire.SolitaireState >= 1 && Solitaire.SolitaireState <= 7) {
        if (TickCount() - Solitaire.DealTimer < kDealPauseMs) break;
        const int r = Solitaire.SolitaireState;
        Effect(3);
        // Row r gives one face-down card to each column from r - 1 rightwards, then turns up the
        // one in column r - 1, which gets no more. Column index 2 thus receives cards in rows 1, 2
        // and 3 and ends with two hidden cards and one face up.
        for (int k = r - 1; k < 7; ++k) {
          if (Solitaire.DealIndex < kStandardCards) PushColumn(k, DeckOrder[Solitaire.DealIndex] | CardFaceDown);
          ++Solitaire.DealIndex;
        }
        TurnColumnTopUp(r - 1);
        Solitaire.SolitaireState = r + 1;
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

// Held cards are not looked at, so this is meaningful only while HeldCards is empty, as it is
// where PlayWithoutHeldCards is called.
bool BoardCleared() {
  if (Solitaire.Waste.count || Solitaire.Stock.count) return false;
  for (int n : Solitaire.TableauCount)
    if (n) return false;
  return true;
}

void PlayWithoutHeldCards(int doubleClick) {
  const int H = ScreenH();
  if (BoardCleared()) {
    // This frame drew the final score already: the name entry shows over it.
    Say(SolitaireWinSentence(PendingScore).text);
    // Must come before PendingScore is set to 0, since it passes that score on.
    OfferHighScoreAtFrameEnd(SolitaireGame.highScoreTable, PendingScore, 0);
    PendingScore = 0;
    Solitaire.UndoAvailable = 0;
    // Leaving SolPlay keeps the win from being announced again next frame. With OptionsOpen set,
    // StepBoard returns early, so the new board is dealt only after the panel closes.
    Solitaire.SolitaireState = SolNewDeal;
    OptionsOpen = 1;
    DrawWinner();
    StopStream(0);
    PlayEffectAsStream(10, 0);
  }
  if (IsMouseClicked(0, 0, ScreenW(), H, 2)) OptionsOpen = 1;

  // Stock: draw up to DrawCount cards, or turn the waste back when the stock is empty.
  if ((Solitaire.Stock.count || Solitaire.Waste.count) && IsMouseOver(207, H - 135, 297, H - 25) && LeftClicked())
    ClickStock(doubleClick);

  // Waste: pick up its top card.
  if (Solitaire.HeldCards.count == 0 && IsMouseOver(379, H - 135, 469 + 14 * Solitaire.DrawCount, H - 25) &&
      Solitaire.Waste.count && LeftClicked())
    PickFromWaste(doubleClick);

  // Columns: pick up the face-up card under the pointer and everything above it.
  for (int k = 0; k < 7 && Solitaire.HeldCards.count == 0; ++k) {
    const int n = Solitaire.TableauCount[k];
    if (n == 0 || !OverColumn(k) || !LeftClicked()) continue;
    // Cards in a column are spaced 16 pixels from y 213: a pointer at y 250 gives (250 - 213) / 16
    // = 2, the third card. The last card shows in full, so positions further down are clamped to
    // it.
    int index = (MouseState.frameY - 213) / 16;
    if (index > n - 1) index = n - 1;
    if (index < 0) index = 0;
    if (IsFaceDown(Solitaire.Tableau[k][index])) continue;
    PickFromColumn(k, index, doubleClick);
  }
}

// Drops the held cards on the first pile that takes them, as the pointer stands (keyPile -1) or
// on the keys' pile alone (0 to 3 the foundations, 4 to 10 the columns); back where they came
// from when none does. Returns the pile they went on, -1 when they went back, or PileWaste when
// stock cards were let go over the waste (they fly there).
int DropHeld(int keyPile) {
  // The first held card alone decides whether a pile fits, because it is the one that touches the
  // pile. Sources are treated differently: a single card tries foundations and then columns, a run
  // tries columns only, and stock cards can only go to the waste.
  const int H = ScreenH();
  Effect(3);
  const Card bottom = Solitaire.HeldCards.cards[0];
  bool placed = false;
  int pile = -1;
  auto onFoundation = [&](int k) {
    const int x = FoundationX(k);
    return keyPile < 0 ? IsMouseOver(x - 65, 25, x + 65, 215) != 0 : keyPile == k;
  };
  auto onColumn = [&](int k) { return keyPile < 0 ? OverColumn(k) : keyPile == 4 + k; };
  switch (Solitaire.MoveSource) {
    case FromStock:
      if (keyPile < 0 && IsMouseOver(334, H - 135, 514, H - 25)) {
        Say(StockTurnSentence(Solitaire.HeldCards.count, bottom, Solitaire.PlayThrough, false).text);
        // HeldCards is left full on purpose: StepBoard carries the cards over one by one, and the
        // change of state stops the drop from being handled a second time.
        Solitaire.SolitaireState = SolToWaste;
        return PileWaste;
      }
      break;
    case FromWaste:
    case FromColumnCard:
      for (int k = 0; k < 4 && !placed; ++k) {
        if (onFoundation(k) && FitsFoundation(k, bottom)) {
          PutOnFoundation(k, bottom);
          placed = true;
          pile = PileFoundation + k;
        }
      }
      for (int k = 0; k < 7 && !placed; ++k) {
        if (onColumn(k) && FitsColumn(k, bottom)) {
          PushColumn(k, bottom);
          placed = true;
          pile = PileColumn + k;
        }
      }
      break;
    case FromColumnStack:
      for (int k = 0; k < 7 && !placed; ++k) {
        if (onColumn(k) && FitsColumn(k, bottom)) {
          for (int i = 0; i < Solitaire.HeldCards.count; ++i) PushColumn(k, Solitaire.HeldCards.cards[i]);
          placed = true;
          pile = PileColumn + k;
        }
      }
      break;
    default:
      break;
  }
  if (!placed) {
    ReturnHeldToSource();
    return -1;
  }
  Solitaire.HeldCards.count = 0;
  // The card beneath is turned up only now, once the move has succeeded. Doing it at the pick
  // would show a hidden card even when the held cards go back.
  if (Solitaire.MoveSource == FromColumnCard || Solitaire.MoveSource == FromColumnStack)
    TurnColumnTopUp(Solitaire.MoveColumn);
  return pile;
}

// The pile the held cards came from, numbered as the keys number them.
int SourcePile() {
  switch (Solitaire.MoveSource) {
    case FromStock: return PileStock;
    case FromWaste: return PileWaste;
    default: return PileColumn + Solitaire.MoveColumn;
  }
}

// True while the pointer is over the pile the held cards were taken from, where a click takes them.
bool OverSourcePile() {
  const int H = ScreenH();
  switch (Solitaire.MoveSource) {
    case FromStock: return IsMouseOver(207, H - 135, 297, H - 25) != 0;
    case FromWaste: return IsMouseOver(379, H - 135, 469 + 14 * Solitaire.DrawCount, H - 25) != 0;
    default: return OverColumn(Solitaire.MoveColumn);
  }
}

// A drag let go: the cards go where the pointer is, and where they went is said; let go where
// they were taken (a click, the first of a double click), they only went back (or onto the card
// they lay on), and that is no move.
void DropHeldCards() {
  // Wording, source and pointer test are all taken before DropHeld, which empties HeldCards and
  // changes the columns.
  const Sentence what = HeldSentence(Solitaire);
  const int source = SourcePile();
  const bool atSource = OverSourcePile();
  const int pile = DropHeld(-1);
  // DropHeld has already spoken the stock turn.
  if (pile == PileWaste) return;
  if (pile < 0) {
    if (!atSource) Say(BackSentence(source).text);
  } else if (pile != source) {
    // Piles numbered below PileColumn are foundations, the only ones that score; a column move
    // passes 0 points.
    Say(MovedSentence(what.text, pile, pile < PileColumn ? Solitaire.ScorePopup.value : 0).text);
  }
}

// --- The Solitaire panel's own rows and the record ---------------------------------------------

void NewSolitaireDeal() { Solitaire.SolitaireState = SolNewDeal; }

void DealNewBoard(int) {
  NewSolitaireDeal();
  PendingScore = 0;
}

int UndoOffered() { return Solitaire.UndoAvailable; }

// Setting SolPlay also stops cards still flying between stock and waste; RestoreUndo has emptied
// HeldCards, so nothing is left to carry.
void UndoLastPlay(int) {
  RestoreUndo();
  Solitaire.SolitaireState = SolPlay;
  Solitaire.UndoAvailable = 0;
}

// The panel counts its three values from 0 while DrawCount runs from 1 to 3; ChooseDrawCount adds
// the 1 back.
int DrawCountShown() { return Solitaire.DrawCount - 1; }

void ChooseDrawCount(int value) { Solitaire.DrawCount = value + 1; }

const GamePanelRow kSolitairePanelRows[] = {
    {.kind = GamePanelRow::Button, .row = 0, .x = 0, .text = "Deal New Board", .closes = 1, .onClick = DealNewBoard},
    {.kind = GamePanelRow::Button, .row = 0, .x = kPanelWideRow, .text = "        Undo Last Play", .closes = 1,
     .onClick = UndoLastPlay, .available = UndoOffered},
    {.kind = GamePanelRow::Choice, .row = 1, .x = 0, .text = "Number Of Cards To Draw", .closes = 0,
     .onClick = ChooseDrawCount, .values = 3, .valueOffset = 120, .valueStep = 25,
     .valueWidth = 10, .selected = DrawCountShown},
};

}  // namespace

// Starting a new game and switching to Solitaire share one handler, so coming from another game
// always gets a fresh board.
const GameRecord SolitaireGame = {
    .mode = GameModeSolitaire,
    .id = "solitaire",
    .name = "Solitaire",
    .runFrame = RunSolitaireFrame,
    .newGame = NewSolitaireDeal,
    .switchIn = NewSolitaireDeal,
    .panelRows = kSolitairePanelRows,
    .panelRowCount = sizeof kSolitairePanelRows / sizeof kSolitairePanelRows[0],
    .highScoreTable = 0,
    .locationFolderBase = 10 * GameModeSolitaire,
    .switchButton = &MenuImages[MenuSol],
    .switchButtonOver = &MenuImages[MenuSolOver],
    .logoPlace = LogoPlace::BottomRight,
};

int SolitairePanel() { return RunGamePanel ? RunGamePanel(SolitaireGame) : 0; }

void RunSolitaireFrame() {
  WaitUntilElapsed(Solitaire.FrameStart, kFrameMs);
  Solitaire.FrameStart = TickCount();
  PanelCallback = SolitairePanel;
  SelectCursor(NormalCursor);
  if (IsMouseHeld(0, 0, ScreenW(), ScreenH(), 1)) SelectCursor(PressedCursor);
  SolitaireKeysBeginFrame();

  // First frame only. The state set here is picked up by StepBoard just below, in the same frame.
  if (!Solitaire.SolitaireStarted) {
    Solitaire.SolitaireStarted = 1;
    Solitaire.DrawCount = 3;
    for (int i = 0; i < 10; ++i) ShuffleCards(kStandardCards);
    Solitaire.SolitaireState = SolNewDeal;
  }

  StepBoard();

  DrawScoreTexts();
  DrawSolitaire();
  StepScorePopup();
  // Copied after drawing and before input. The card that clears the board is placed at the end of
  // one frame, so its points are drawn and copied in the next, before BoardCleared is tested.
  PendingScore = Solitaire.TotalScore;

  // Called in every state, not just SolPlay, because it counts down its own time window.
  const int doubleClick = DoubleClick();
  if (Solitaire.SolitaireState == SolPlay) {
    // Tested first because cards picked by the keys are held with the mouse button up; the last
    // branch would drop them at once.
    if (Solitaire.KeyHolding) {
      SolitaireKeysHeldStep();
    } else if (Solitaire.HeldCards.count == 0) {
      PlayWithoutHeldCards(doubleClick);
      SolitaireKeysPlayStep();
    } else if (!IsMouseHeld(0, 0, ScreenW(), ScreenH(), 1)) {
      DropHeldCards();
    }
  }
  SolitaireKeysEndFrame();
}

// Needs a card in the stock or the waste. Without turnAtOnce the drawn cards stay held and must be
// let go over the waste, or DropHeld returns them to the stock.
void ClickStock(int turnAtOnce) {
  Effect(1);
  // Taken before any pile changes: the snapshot does not include HeldCards, so a card already
  // lifted would be missing from it.
  SaveUndo();
  if (Solitaire.Stock.count) {
    Solitaire.MoveSource = FromStock;
    // Near the end of the stock fewer cards may be left: 2 in the stock with DrawCount 3 draws 2.
    const int n = Solitaire.Stock.count < Solitaire.DrawCount ? Solitaire.Stock.count : Solitaire.DrawCount;
    for (int i = Solitaire.Stock.count - n; i < Solitaire.Stock.count; ++i)
      Push(Solitaire.HeldCards, Solitaire.Stock.cards[i]);
    Solitaire.Stock.count -= n;
    if (turnAtOnce) {
      Solitaire.SolitaireState = SolToWaste;
      Say(StockTurnSentence(n, Solitaire.HeldCards.cards[0], Solitaire.PlayThrough, false).text);
    }
  } else {
    Solitaire.PlayThrough += 1;
    Solitaire.SolitaireState = SolToStock;
    for (int i = 0; i < Solitaire.Waste.count; ++i) Push(Solitaire.HeldCards, Solitaire.Waste.cards[i]);
    Solitaire.Waste.count = 0;
    Say(StockTurnSentence(0, 0, Solitaire.PlayThrough, true).text);
  }
}

// The waste must not be empty, since Pop does not check. With autoMove the card goes to a fitting
// pile at once; if none takes it, it stays held like any other pick.
void PickFromWaste(int autoMove) {
  SaveUndo();
  Effect(1);
  Push(Solitaire.HeldCards, Pop(Solitaire.Waste));
  Solitaire.MoveSource = FromWaste;
  if (autoMove) AutoMove();
}

// Lifts the cards from index to the top, in order, and shortens the column to index cards. The
// caller makes sure that index is within the column and that its card is face up.
void PickFromColumn(int k, int index, int autoMove) {
  const int n = Solitaire.TableauCount[k];
  Effect(1);
  SaveUndo();
  for (int i = index; i < n; ++i) Push(Solitaire.HeldCards, Solitaire.Tableau[k][i]);
  Solitaire.TableauCount[k] = index;
  Solitaire.MoveColumn = k;
  // The count fixes the kind of move: one card may go to a foundation, a run may not, and AutoMove
  // handles single cards only.
  Solitaire.MoveSource = Solitaire.HeldCards.count == 1 ? FromColumnCard : FromColumnStack;
  if (autoMove && Solitaire.HeldCards.count == 1) AutoMove();
}

int DropHeldCardsOn(int pile) { return DropHeld(pile); }

int HeldSourcePile() { return SourcePile(); }

void ReturnHeldCards() { ReturnHeldToSource(); }

// Applies the same rules as DropHeld without moving anything, so the keys can tell beforehand
// whether a drop would succeed. Stock, waste and empty hands give false.
bool HeldCardsFit(int pile) {
  if (Solitaire.HeldCards.count == 0) return false;
  const Card bottom = Solitaire.HeldCards.cards[0];
  if (pile >= 0 && pile < 4) return Solitaire.HeldCards.count == 1 && FitsFoundation(pile, bottom);
  if (pile >= 4 && pile < 11) return FitsColumn(pile - 4, bottom);
  return false;
}

// Keeps one step: each pick or stock click overwrites the last snapshot. Cards are stored with
// their face-down bits, so undo also hides a card that the move turned up. The copy lengths come
// from the Undo arrays, which must match the live ones in size.
void SaveUndo() {
  std::memcpy(Solitaire.Undo.foundations, Solitaire.Foundations, sizeof Solitaire.Undo.foundations);
  std::memcpy(Solitaire.Undo.columns, Solitaire.Tableau, sizeof Solitaire.Undo.columns);
  std::memcpy(Solitaire.Undo.stock, Solitaire.Stock.cards, sizeof Solitaire.Undo.stock);
  std::memcpy(Solitaire.Undo.waste, Solitaire.Waste.cards, sizeof Solitaire.Undo.waste);
  std::memcpy(Solitaire.Undo.foundationCount, Solitaire.FoundationCount, sizeof Solitaire.Undo.foundationCount);
  std::memcpy(Solitaire.Undo.columnCount, Solitaire.TableauCount, sizeof Solitaire.Undo.columnCount);
  Solitaire.Undo.stockCount = Solitaire.Stock.count;
  Solitaire.Undo.wasteCount = Solitaire.Waste.count;
  Solitaire.Undo.totalScore = Solitaire.TotalScore;
  Solitaire.Undo.playThrough = Solitaire.PlayThrough;
  Solitaire.UndoAvailable = 1;
}

void RestoreUndo() {
  std::memcpy(Solitaire.Foundations, Solitaire.Undo.foundations, sizeof Solitaire.Undo.foundations);
  std::memcpy(Solitaire.Tableau, Solitaire.Undo.columns, sizeof Solitaire.Undo.columns);
  std::memcpy(Solitaire.Stock.cards, Solitaire.Undo.stock, sizeof Solitaire.Undo.stock);
  std::memcpy(Solitaire.Waste.cards, Solitaire.Undo.waste, sizeof Solitaire.Undo.waste);
  std::memcpy(Solitaire.FoundationCount, Solitaire.Undo.foundationCount, sizeof Solitaire.Undo.foundationCount);
  std::memcpy(Solitaire.TableauCount, Solitaire.Undo.columnCount, sizeof Solitaire.Undo.columnCount);
  Solitaire.Stock.count = Solitaire.Undo.stockCount;
  Solitaire.Waste.count = Solitaire.Undo.wasteCount;
  Solitaire.TotalScore = Solitaire.Undo.totalScore;
  Solitaire.PlayThrough = Solitaire.Undo.playThrough;
  // Held cards are already back in the restored piles; keeping them here would duplicate them.
  Solitaire.HeldCards.count = 0;
  Solitaire.MoveSource = FromNone;
  Solitaire.UndoAvailable = 0;
}

// Returns 1 when the single held card found a pile, and 0 with the card still held. An ace looks
// for an empty foundation, a king for an empty column and then a foundation, other ranks for a
// foundation and then a column from left to right.
int AutoMove() {
  if (Solitaire.HeldCards.count != 1) return 0;
  const Card m = Solitaire.HeldCards.cards[0];
  const int a = RankIndex(m), s = SuitIndex(m);
  bool moved = false;
  int pile = -1;  // where it went, as the keys number the piles
  auto tryFoundations = [&] {
    for (int k = 0; k < 4 && !moved; ++k) {
      if (Solitaire.FoundationCount[k] == 0) continue;
      const Card top = Solitaire.Foundations[k][Solitaire.FoundationCount[k] - 1];
      // Counting the ace as 13 lets one test cover the whole suit: a two (12) goes on an ace (13),
      // a three (11) on a two (12), a king (1) on a queen (2).
      const int t = RankIndex(top) == 0 ? 13 : RankIndex(top);
      if (SuitIndex(top) == s && t == a + 1) {
        PutOnFoundation(k, m);
        moved = true;
        pile = PileFoundation + k;
      }
    }
  };
  if (a == 0) {
    for (int k = 0; k < 4 && !moved; ++k) {
      if (Solitaire.FoundationCount[k] == 0) {
        PutOnFoundation(k, m);
        moved = true;
        pile = PileFoundation + k;
      }
    }
  } else if (a == 1) {
    for (int k = 0; k < 7 && !moved; ++k) {
      if (Solitaire.TableauCount[k] == 0) {
        PushColumn(k, FaceValue(m));
        moved = true;
        pile = PileColumn + k;
      }
    }
    if (!moved) tryFoundations();
  } else {
    tryFoundations();
    for (int k = 0; k < 7 && !moved; ++k) {
      if (Solitaire.TableauCount[k] == 0) continue;
      const Card top = Solitaire.Tableau[k][Solitaire.TableauCount[k] - 1];
      if (!IsFaceDown(top) && RankIndex(top) != 0 && Colour(top) != Colour(m) && RankIndex(top) == a - 1) {
        PushColumn(k, FaceValue(m));
        moved = true;
        pile = PileColumn + k;
      }
    }
  }
  if (!moved) return 0;
  Solitaire.HeldCards.count = 0;
  if (Solitaire.MoveSource == FromColumnCard || Solitaire.MoveSource == FromColumnStack)
    TurnColumnTopUp(Solitaire.MoveColumn);
  Solitaire.MoveSource = FromNone;
  Effect(9);
  // The temporary Sentence lives until the end of this full statement, so its text is still valid
  // inside MovedSentence.
  Say(MovedSentence(Sentence().CardName(m).text, pile, pile < PileColumn ? Solitaire.ScorePopup.value : 0).text);
  return 1;
}

// The first click opens a window and returns 0, so it acts as an ordinary click. Each later step
// uses up one of 7 counts and needs at least 16 ms; at one step per 34 ms frame the window is
// about 7 * 34 = 238 ms. A click seen on such a step is the double click.
int DoubleClick() {
  if (Solitaire.DoubleClickCounter <= 0) {
    if (LeftClicked()) {
      Solitaire.DoubleClickCounter = 7;
      Solitaire.DoubleClickTick = TickCount();
    }
    return 0;
  }
  if (TickCount() - Solitaire.DoubleClickTick < 16) return 0;
  Solitaire.DoubleClickCounter -= 1;
  Solitaire.DoubleClickTick = TickCount();
  return LeftClicked();
}
