// Solitaire tests on the headless table: the deal, stock and waste, drop rules, double clicks, undo, win.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "cards/cards.h"
#include "frontend/options.h"
#include "games/high_scores.h"
#include "games/solitaire.h"
#include "gfx/screen.h"
#include "shell/app.h"
#include "support/game_fixture.h"

namespace {

// Plays solitaire through simulated mouse input on a headless table and checks the piles, score
// and state afterwards. Most tests clear the board, lay out a few cards, let the double-click
// window close, then click or drag and read the result. All of them work on the one global
// Solitaire, so each must set the fields it relies on. The frame and mouse helpers come from the
// GameTest fixture; the scoring test at the end needs neither and calls PointsPerCard directly.
enum Suit { Spades = 0, Hearts = 1, Clubs = 2, Diamonds = 3 };
// Rank by face value: 1 ace, 2 to 10, 11 jack, 12 queen, 13 king.
Card C(int face, Suit suit) {
  // The ace needs its own case: 14 - 1 would give 13, the first id of the next suit. The queen
  // gives 14 - 12 = 2, so the queen of hearts is 13 + 2 = 15.
  const int rankIndex = face == 1 ? 0 : 14 - face;
  return suit * 13 + rankIndex;
}
Card Down(Card c) { return c | CardFaceDown; }

int ColumnX(int k) { return 100 + 100 * k; }
int FoundationX(int k) { return 100 + 100 * k; }
// Cards in a column lie 16 pixels apart, so card 1 is picked up at y = 236.
int CardY(int i) { return 220 + 16 * i; }  // a point on card i of a column for picking up
constexpr int kStockX = 252, kStockY = 520, kWasteX = 424, kWasteY = 520;

class SolitaireTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartTable(0);
  }

  // An empty board in play: no deal runs, nothing held.
  void EmptyBoard() {
    Solitaire.SolitaireStarted = 1;
    Solitaire.SolitaireState = SolPlay;
    Solitaire.DrawCount = 3;
    // Only the counts are cleared. Old card values stay in the arrays, so a test may read a pile
    // only below its count. UndoAvailable and ScorePopup also keep what an earlier test left.
    for (int& n : Solitaire.TableauCount) n = 0;
    for (int& n : Solitaire.FoundationCount) n = 0;
    Solitaire.Stock.count = Solitaire.Waste.count = Solitaire.HeldCards.count = 0;
    Solitaire.TotalScore = Solitaire.PlayThrough = 0;
    Solitaire.MoveSource = FromNone;
  }
  // Idle frames that let the double-click window of an earlier click close.
  void Settle() { RunFrames(8); }
  // Cards are listed bottom first, so the last one is the top card. The count is the write index
  // and must start at zero; nothing checks the column's capacity.
  void SetColumn(int k, std::initializer_list<Card> cards) {
    Solitaire.TableauCount[k] = 0;
    for (Card c : cards) Solitaire.Tableau[k][Solitaire.TableauCount[k]++] = c;
  }
  // Same order as SetColumn: the last card listed is the top, the one a draw or a double click
  // takes first.
  void SetPile(Pile& pile, std::initializer_list<Card> cards) {
    pile.count = 0;
    for (Card c : cards) pile.cards[pile.count++] = c;
  }
  // Presses at (x1, y1), drags to (x2, y2) and releases there.
  void Drag(int x1, int y1, int x2, int y2) {
    // Each step gets its own frame so the game sees the press, the move and the release one after
    // another. A move that plays out over several states, such as stock to waste, needs more
    // frames after this returns.
    MoveTo(x1, y1);
    LeftDown();
    RunFrame();
    MoveTo(x2, y2);
    RunFrame();
    LeftUp();
    RunFrame();
  }
  // No Settle between the clicks, or the second would count as a new single click.
  void DoubleClickAt(int x, int y) {
    ClickAt(x, y);
    ClickAt(x, y);
  }
};

TEST_F(SolitaireTest, DealLeavesOneToSevenCardsAndTwentyFourInTheStock) {
  RunFrame();
  EXPECT_EQ(Solitaire.DrawCount, 3);
  EXPECT_EQ(Solitaire.SolitaireState, 1);
  RunFrames(20);
  EXPECT_EQ(Solitaire.SolitaireState, 1) << "the deal waits 1000 ms";
  while (Solitaire.SolitaireState != SolPlay) RunFrame();
  std::vector<Card> all;
  for (int k = 0; k < 7; ++k) {
    ASSERT_EQ(Solitaire.TableauCount[k], k + 1);
    for (int i = 0; i <= k; ++i) {
      // Only the last card of a column, i == k, is face up.
      EXPECT_EQ((Solitaire.Tableau[k][i] & CardFaceDown) != 0, i < k) << "column " << k << " card " << i;
      all.push_back(Solitaire.Tableau[k][i] & ~CardFaceDown);
    }
  }
  ASSERT_EQ(Solitaire.Stock.count, 24);
  for (int i = 0; i < 24; ++i) {
    EXPECT_TRUE(Solitaire.Stock.cards[i] & CardFaceDown);
    // The columns take 1 + 2 + ... + 7 = 28 cards, so the stock is the rest of the deck in deck
    // order, starting at entry 28.
    EXPECT_EQ(Solitaire.Stock.cards[i] & ~CardFaceDown, DeckOrder[28 + i]);
    all.push_back(Solitaire.Stock.cards[i] & ~CardFaceDown);
  }
  EXPECT_EQ(Solitaire.Waste.count, 0);
  // Once sorted, the ids must be exactly 0 to 51, which shows that no card is lost or dealt twice
  // and that no wild card got in.
  std::sort(all.begin(), all.end());
  for (int i = 0; i < 52; ++i) EXPECT_EQ(all[i], i);
  EXPECT_EQ(PanelCallback, SolitairePanel);
  Shot("solitaire_deal.png");
}

TEST_F(SolitaireTest, StockDrawsUpToThreeAndPutsThemBackWhenDroppedElsewhere) {
  EmptyBoard();
  // Fewer cards than DrawCount: the draw takes the two that are there.
  SetPile(Solitaire.Stock, {Down(C(5, Hearts)), Down(C(9, Clubs))});
  Settle();
  Drag(kStockX, kStockY, 700, 300);
  EXPECT_EQ(Solitaire.Stock.count, 2);
  EXPECT_EQ(Solitaire.Stock.cards[1], Down(C(9, Clubs)));
  EXPECT_EQ(Solitaire.Waste.count, 0);

  Settle();
  Drag(kStockX, kStockY, kWasteX, kWasteY);
  // The release only starts the move; the cards reach the waste in the frames that follow.
  EXPECT_EQ(Solitaire.SolitaireState, SolToWaste);
  RunFrames(3);
  EXPECT_EQ(Solitaire.SolitaireState, SolPlay);
  EXPECT_EQ(Solitaire.Stock.count, 0);
  ASSERT_EQ(Solitaire.Waste.count, 2);
  // The drawn packet turns over: the former stock top lies at the bottom of the waste.
  EXPECT_EQ(Solitaire.Waste.cards[0], C(9, Clubs));
  EXPECT_EQ(Solitaire.Waste.cards[1], C(5, Hearts));

  // A double click on the stock sends the drawn cards straight to the waste.
  SetPile(Solitaire.Stock, {Down(C(2, Diamonds)), Down(C(3, Diamonds)), Down(C(4, Diamonds)), Down(C(6, Clubs))});
  // Without this the next click could pair with the release of the drag above and count as a
  // double click.
  Settle();
  ClickAt(kStockX, kStockY);
  ASSERT_EQ(Solitaire.Stock.count, 4) << "a single click puts them back when released on the stock";
  ClickAt(kStockX, kStockY);
  RunFrames(3);
  EXPECT_EQ(Solitaire.SolitaireState, SolPlay);
  // Three of the four go, top first: six of clubs, four and three of diamonds. The three ends up
  // on top of the waste, which grows from 2 to 5, and the two stays in the stock.
  EXPECT_EQ(Solitaire.Stock.count, 1);
  ASSERT_EQ(Solitaire.Waste.count, 5);
  EXPECT_EQ(Solitaire.Waste.cards[4], C(3, Diamonds));
}

TEST_F(SolitaireTest, EmptyStockTurnsTheWasteBackAndCountsAPlayThroughThatUndoTakesBack) {
  EmptyBoard();
  SetPile(Solitaire.Waste, {C(2, Spades), C(3, Hearts), C(4, Clubs)});
  Solitaire.PlayThrough = 4;
  Settle();
  ClickAt(kStockX, kStockY);
  // The pass is counted at the click, before the frames that bring the cards back.
  EXPECT_EQ(Solitaire.PlayThrough, 5);
  RunFrames(4);
  EXPECT_EQ(Solitaire.SolitaireState, SolPlay);
  EXPECT_EQ(Solitaire.Waste.count, 0);
  ASSERT_EQ(Solitaire.Stock.count, 3);
  // The pile is turned over: the waste's top card becomes the bottom of the stock, so the next
  // pass draws the cards in the same order as before.
  EXPECT_EQ(Solitaire.Stock.cards[0], Down(C(4, Clubs)));
  EXPECT_EQ(Solitaire.Stock.cards[2], Down(C(2, Spades)));
  EXPECT_EQ(PointsPerCard(), 15);
  // Undo puts the waste back and the pass with it: every card scores what it did before.
  ASSERT_TRUE(Solitaire.UndoAvailable);
  RestoreUndo();
  EXPECT_EQ(Solitaire.PlayThrough, 4);
  EXPECT_EQ(PointsPerCard(), 18);
  EXPECT_EQ(Solitaire.Stock.count, 0);
  ASSERT_EQ(Solitaire.Waste.count, 3);
  EXPECT_EQ(Solitaire.Waste.cards[2], C(4, Clubs));
}

TEST_F(SolitaireTest, ColumnDropRules) {
  // A column takes a card whose rank index is one higher, as with eight (6) and seven (7), and of
  // the other colour; odd suits are red. The ace is index 0 and the king 1, so the king on an ace
  // would fit by index alone and needs refusing on its own.
  const struct {
    Card target, moved;
    bool accepted;
  } cases[] = {
    {C(8, Hearts), C(7, Spades), true},     // black seven on red eight
    {C(8, Clubs), C(7, Spades), false},     // same colour
    {C(8, Hearts), C(6, Spades), false},    // two ranks apart
    {C(1, Hearts), C(13, Spades), false},   // king on an ace
    {C(2, Hearts), C(1, Spades), false},    // ace on a two
    {C(3, Diamonds), C(2, Clubs), true},
  };
  for (const auto& c : cases) {
    EmptyBoard();
    SetColumn(0, {c.target});
    // The hidden ten below shows both outcomes: it turns up after an accepted move and stays down
    // after a refused one.
    SetColumn(2, {Down(C(10, Diamonds)), c.moved});
    Settle();
    Drag(ColumnX(2), CardY(1), ColumnX(0), CardY(0));
    if (c.accepted) {
      ASSERT_EQ(Solitaire.TableauCount[0], 2) << c.moved;
      EXPECT_EQ(Solitaire.Tableau[0][1], c.moved);
      ASSERT_EQ(Solitaire.TableauCount[2], 1);
      EXPECT_EQ(Solitaire.Tableau[2][0], C(10, Diamonds)) << "the uncovered card turns face up";
    } else {
      EXPECT_EQ(Solitaire.TableauCount[0], 1) << c.moved;
      ASSERT_EQ(Solitaire.TableauCount[2], 2);
      EXPECT_EQ(Solitaire.Tableau[2][1], c.moved) << "refused cards go back";
      EXPECT_TRUE(Solitaire.Tableau[2][0] & CardFaceDown);
    }
  }
}

TEST_F(SolitaireTest, FoundationDropRules) {
  const struct {
    Card top;  // -1: an empty foundation
    Card moved;
    bool accepted;
  } cases[] = {
      {-1, C(1, Hearts), true},             // an ace starts a foundation
      {-1, C(2, Hearts), false},            // nothing else does
      {C(1, Spades), C(2, Spades), true},   // the next rank up of its suit
      {C(1, Spades), C(2, Hearts), false},  // another suit
      {C(1, Spades), C(3, Spades), false},  // a rank skipped
      {C(5, Clubs), C(6, Clubs), true},
      {C(5, Clubs), C(4, Clubs), false},    // a rank down
  };
  for (const auto& c : cases) {
    EmptyBoard();
    // The test is against zero, not for a nonzero value, because the ace of spades is id 0.
    if (c.top >= 0) {
      Solitaire.FoundationCount[0] = 1;
      Solitaire.Foundations[0][0] = c.top;
    }
    SetColumn(2, {Down(C(10, Diamonds)), c.moved});
    Settle();
    Drag(ColumnX(2), CardY(1), FoundationX(0), 120);
    // For example, an ace that takes its two gives 1 + 1 = 2, and an empty foundation that refuses
    // a two stays at 0.
    EXPECT_EQ(Solitaire.FoundationCount[0], (c.top >= 0 ? 1 : 0) + (c.accepted ? 1 : 0)) << c.moved;
    EXPECT_EQ(Solitaire.TableauCount[2], c.accepted ? 1 : 2) << c.moved;
  }
}

TEST_F(SolitaireTest, StacksMoveAsOneAndOnlyKingsFillAnEmptyColumn) {
  EmptyBoard();
  SetColumn(1, {Down(C(4, Spades)), C(13, Hearts), C(12, Clubs), C(11, Diamonds)});
  SetColumn(3, {C(12, Hearts), C(11, Clubs)});
  Settle();
  // Pressing on card 0 lifts the queen together with the jack on it, and both must return in one
  // piece.
  Drag(ColumnX(3), CardY(0), ColumnX(5), CardY(0));  // queen stack onto an empty column: refused
  EXPECT_EQ(Solitaire.TableauCount[3], 2);
  EXPECT_EQ(Solitaire.TableauCount[5], 0);
  SetColumn(6, {C(1, Clubs)});
  Settle();
  Drag(ColumnX(6), CardY(0), ColumnX(5), CardY(0));  // an ace onto an empty column: refused
  EXPECT_EQ(Solitaire.TableauCount[6], 1);
  EXPECT_EQ(Solitaire.TableauCount[5], 0);
  Settle();
  // Card 1 is the king, so the drag takes three of the four cards and leaves the hidden four,
  // which then turns face up.
  Drag(ColumnX(1), CardY(1), ColumnX(5), CardY(0));  // king stack onto an empty column
  ASSERT_EQ(Solitaire.TableauCount[5], 3);
  EXPECT_EQ(Solitaire.Tableau[5][0], C(13, Hearts));
  EXPECT_EQ(Solitaire.Tableau[5][2], C(11, Diamonds));
  ASSERT_EQ(Solitaire.TableauCount[1], 1);
  EXPECT_EQ(Solitaire.Tableau[1][0], C(4, Spades));
}

TEST_F(SolitaireTest, DoubleClickSendsAnAceToAFoundationAndAKingToAnEmptyColumn) {
  EmptyBoard();
  // The ace is listed last and so is the top card that the double click sends.
  SetPile(Solitaire.Waste, {C(9, Clubs), C(1, Hearts)});
  SetColumn(0, {C(5, Spades)});
  SetColumn(1, {C(6, Clubs)});
  // With columns 0, 1 and 4 in use, column 2 is the leftmost empty one for the king.
  SetColumn(4, {Down(C(3, Clubs)), C(13, Diamonds)});
  Solitaire.FoundationCount[0] = 1;
  Solitaire.Foundations[0][0] = C(1, Spades);
  Settle();
  DoubleClickAt(kWasteX + 28, kWasteY);
  ASSERT_EQ(Solitaire.FoundationCount[1], 1) << "leftmost empty foundation";
  EXPECT_EQ(Solitaire.Foundations[1][0], C(1, Hearts));
  // Three cards per draw on the first pass score 3 * 10 = 30.
  EXPECT_EQ(Solitaire.TotalScore, 30);
  EXPECT_EQ(Solitaire.ScorePopup.value, 30);
  EXPECT_EQ(Solitaire.HeldCards.count, 0);

  Settle();
  DoubleClickAt(ColumnX(4), CardY(1) + 20);
  ASSERT_EQ(Solitaire.TableauCount[2], 1) << "leftmost empty column";
  EXPECT_EQ(Solitaire.Tableau[2][0], C(13, Diamonds));
  EXPECT_EQ(Solitaire.TableauCount[4], 1);
  EXPECT_EQ(Solitaire.Tableau[4][0], C(3, Clubs)) << "turned face up";
  EXPECT_EQ(Solitaire.TotalScore, 30) << "a column move scores nothing";
  Shot("solitaire_moves.png");
}

TEST_F(SolitaireTest, DoubleClickSendsATwoOntoItsAceAndACardOntoTheColumnOneRankUp) {
  EmptyBoard();
  Solitaire.FoundationCount[0] = 1;
  Solitaire.Foundations[0][0] = C(1, Spades);
  // The two covers the nine, so the first double click must succeed before the second can reach
  // the nine at card 0.
  SetColumn(0, {C(9, Hearts), C(2, Spades)});
  SetColumn(3, {C(10, Spades)});
  Settle();
  DoubleClickAt(ColumnX(0), CardY(1));
  ASSERT_EQ(Solitaire.FoundationCount[0], 2);
  EXPECT_EQ(Solitaire.Foundations[0][1], C(2, Spades));
  Settle();
  DoubleClickAt(ColumnX(0), CardY(0));
  ASSERT_EQ(Solitaire.TableauCount[3], 2) << "the red nine goes on the black ten";
  EXPECT_EQ(Solitaire.Tableau[3][1], C(9, Hearts));
  EXPECT_EQ(Solitaire.TableauCount[0], 0);
}

TEST_F(SolitaireTest, UndoRestoresTheBoardAndTheScore) {
  EmptyBoard();
  SetPile(Solitaire.Waste, {C(1, Clubs)});
  SetColumn(0, {C(9, Hearts)});  // not a cleared board, so no win
  Settle();
  DoubleClickAt(kWasteX, kWasteY);
  ASSERT_EQ(Solitaire.FoundationCount[0], 1);
  ASSERT_EQ(Solitaire.TotalScore, 30);
  EXPECT_TRUE(Solitaire.UndoAvailable);
  RestoreUndo();
  EXPECT_EQ(Solitaire.TotalScore, 0);
  EXPECT_EQ(Solitaire.FoundationCount[0], 0);
  ASSERT_EQ(Solitaire.Waste.count, 1);
  EXPECT_EQ(Solitaire.Waste.cards[0], C(1, Clubs));
  // Undo goes back one step only: restoring uses up the snapshot.
  EXPECT_FALSE(Solitaire.UndoAvailable);
}

TEST_F(SolitaireTest, UndoSnapshotHoldsALongColumn) {
  EmptyBoard();
  Solitaire.TableauCount[6] = 0;
  for (int i = 0; i < 6; ++i) Solitaire.Tableau[6][Solitaire.TableauCount[6]++] = Down(C(2 + i, Spades));
  // Lays king to two in alternating colours, starting with a red king; odd faces are hearts and
  // even ones clubs, so the two at the end is a club.
  for (int face = 13, s = 1; face >= 2; --face, s ^= 1) Solitaire.Tableau[6][Solitaire.TableauCount[6]++] = C(face, s ? Hearts : Clubs);
  // The longest column play can reach: six hidden cards plus the twelve from king to two, as an
  // ace is refused on a two.
  ASSERT_EQ(Solitaire.TableauCount[6], 18);
  SetColumn(0, {C(1, Hearts)});
  SetPile(Solitaire.Waste, {C(1, Spades)});
  Settle();
  DoubleClickAt(kWasteX, kWasteY);  // saves the snapshot, then moves the ace
  // Spoils the last card and the count after the snapshot is taken, so both must come back from it
  // and not from what was still on the board.
  Solitaire.Tableau[6][17] = 0;
  Solitaire.TableauCount[6] = 3;
  RestoreUndo();
  ASSERT_EQ(Solitaire.TableauCount[6], 18);
  EXPECT_EQ(Solitaire.Tableau[6][17], C(2, Clubs));
  RunFrame();  // draws the long column without fault
  Shot("solitaire_long_column.png");
}

TEST_F(SolitaireTest, LastCardToAFoundationWinsAndOffersTheScore) {
  EmptyBoard();
  for (int s = 0; s < 4; ++s) {
    Solitaire.FoundationCount[s] = 0;
    // Diamonds stop at the queen; their king is the one card left in play.
    const int top = s == 3 ? 12 : 13;
    for (int face = 1; face <= top; ++face) Solitaire.Foundations[s][Solitaire.FoundationCount[s]++] = C(face, static_cast<Suit>(s));
  }
  SetColumn(3, {C(13, Diamonds)});
  Solitaire.TotalScore = 1500;
  Settle();
  // x = 400 is the foundation at index 3, the one that lacks its king.
  Drag(ColumnX(3), CardY(0), 400, 100);
  EXPECT_EQ(Solitaire.FoundationCount[3], 13);
  EXPECT_EQ(Solitaire.TotalScore, 1530);
  // Enter has to be scheduled ahead, because the score is offered and must be accepted before
  // RunFrame returns.
  ScheduleEnter(100);
  RunFrame();
  EXPECT_EQ(HighScoreTable[0][9].score, 1530);
  EXPECT_EQ(PendingScore, 0);
  EXPECT_EQ(Solitaire.SolitaireState, SolNewDeal);
  EXPECT_EQ(OptionsOpen, 1);
}

// Pixels in [x0, x1) x [y0, y1) of the last frame that differ from the bare table; the
// fixture's backdrop is the same along each row, and nothing is drawn at x = 20.
int PixelsOffTheFelt(int x0, int y0, int x1, int y1) {
  // Nothing clips the rectangle to the screen, so callers must pass one that lies inside it.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Screen.blitTarget[y * Screen.width + x] != Screen.blitTarget[y * Screen.width + 20]) ++n;
  return n;
}

TEST_F(SolitaireTest, ColumnShadowFromTwoCardsAndTotalScoreOnceScored) {
  EmptyBoard();
  SetColumn(3, {C(9, Hearts)});
  SetColumn(4, {C(9, Spades), C(8, Hearts)});
  SetColumn(6, {C(4, Clubs)});
  SetPile(Solitaire.Waste, {C(1, Diamonds)});
  Settle();
  // The column shadow lies 3 pixels left of the cards and reaches 16 pixels below a card.
  EXPECT_EQ(PixelsOffTheFelt(ColumnX(3) - 48, 210, ColumnX(3) - 46, 330), 0) << "one card: no shadow";
  // The strip is 2 pixels wide and 120 high, 240 in all, so more than 200 means a shadow along
  // nearly its whole length.
  EXPECT_GT(PixelsOffTheFelt(ColumnX(4) - 48, 210, ColumnX(4) - 46, 330), 200) << "two cards: shadow";
  // Left, top, right and bottom of the place where the total score is drawn; it stays bare while
  // the score is zero.
  const int totalArea[4] = {505, 552, 620, 577};
  EXPECT_EQ(PixelsOffTheFelt(totalArea[0], totalArea[1], totalArea[2], totalArea[3]), 0);
  DoubleClickAt(kWasteX, kWasteY);
  ASSERT_EQ(Solitaire.TotalScore, 30);
  // The score changes during the click, so one more frame makes sure it is on the screen before
  // the pixels are counted.
  RunFrame();
  EXPECT_GT(PixelsOffTheFelt(totalArea[0], totalArea[1], totalArea[2], totalArea[3]), 20);
}

TEST(SolitaireScoring, PointsPerCardShrinkWithEachPlayThrough) {
  // The points are the draw count times 10 less the passes, and that factor never falls below 1: 3
  // * (10 - 1) = 27, 1 * (10 - 4) = 6, and 3 * 1 = 3 from the ninth pass on.
  const struct { int drawCount, playThrough, points; } cases[] = {
    {3, 0, 30}, {3, 1, 27}, {3, 9, 3}, {3, 10, 3}, {3, 12, 3}, {2, 9, 2}, {2, 15, 2}, {1, 0, 10}, {1, 4, 6},
  };
  for (const auto& c : cases) {
    Solitaire.DrawCount = c.drawCount;
    Solitaire.PlayThrough = c.playThrough;
    EXPECT_EQ(PointsPerCard(), c.points) << c.drawCount << " " << c.playThrough;
  }
}

}  // namespace
