// Tavro game tests on the headless table: new game, dealing, selection limits, payouts, game over, win.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "cards/cards.h"
#include "frontend/options.h"
#include "games/high_scores.h"
#include "games/menu_images.h"
#include "games/poker_hands.h"
#include "games/screen_layout.h"
#include "games/tavro.h"
#include "gfx/screen.h"
#include "platform/headless/headless.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "support/game_fixture.h"

namespace {

// Drives the Tavro table frame by frame with simulated clicks and checks its global state, and in
// places its pixels, against expected values. A hand moves from NewGame or ShowResult through
// Dealing and RevealSelect to HandSelect and back to ShowResult, and the fixture's helpers push it
// along that path. Tests about payouts skip the clicks: they write points and reveal count
// straight into Tavro and call PayHand. Such writes come after a first frame, because the NewGame
// frame sets the points to 2000. Cell numbers run row by row, five to a row, so cell 12 is at
// (246, 280).
int CellX(int cell) { return 60 + 93 * (cell % 5); }
int CellY(int cell) { return 60 + 110 * (cell / 5); }
constexpr int kDealX = 250, kDealY = 570;

// Finds the template's slot by name, then counts live objects made from it. Objects hold the slot
// plus one, so a template in slot 3 is matched as 4.
int InstancesOf(const char* templateName) {
  int templateSlot = -1;
  for (int s = 0; s < kSceneSlots && templateSlot < 0; ++s)
    if (std::string(SceneObjects[s].name) == templateName) templateSlot = s;
  int count = 0;
  for (const SceneObject& o : SceneObjects)
    if (o.kind > 0 && o.templateSlot == templateSlot + 1) ++count;
  return count;
}

class TavroTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartTable(2);
    // The next frame runs the NewGame step, so a test that needs the starting points must run a
    // frame first.
    Tavro.TavroState = NewGame;
    Tavro.RiskLevel = 10;
  }

  // From NewGame or ShowResult to the start of RevealSelect.
  void DealHand() {
    if (Tavro.TavroState == ShowResult) ClickAt(kDealX, kDealY);
    while (Tavro.TavroState != RevealSelect && Tavro.TavroState != GameOver) RunFrame();
  }
  // Each click toggles its cell, so a cell listed twice ends up unselected.
  void ClickCells(const std::vector<int>& cells) {
    for (int c : cells) ClickAt(CellX(c), CellY(c));
  }
  void ClickDeal() { ClickAt(kDealX, kDealY); }
  // Reveals `reveal` and then picks `hand` (five cells) and deals.
  void PlayHand(const std::vector<int>& reveal, const std::vector<int>& hand) {
    DealHand();
    ClickCells(reveal);
    ClickDeal();
    ASSERT_EQ(Tavro.TavroState, HandSelect);
    ClickCells(hand);
    ClickDeal();
    ASSERT_EQ(Tavro.TavroState, ShowResult);
  }
};

TEST_F(TavroTest, NewGameStartsAt2000AndTheFirstHandCostsTheStake) {
  RunFrame();
  EXPECT_EQ(Tavro.Points, 2000);
  EXPECT_EQ(Tavro.BestPoints, 2000);
  EXPECT_EQ(Tavro.TavroState, NewHand);
  // The stake leaves the bank in the NewHand frame, before any card is dealt: 2000 - 10 = 1990.
  RunFrame();
  EXPECT_EQ(Tavro.Points, 1990);
  EXPECT_EQ(Tavro.TavroState, Dealing);
  EXPECT_EQ(PanelCallback, TavroPanel);
}

TEST_F(TavroTest, DealingPutsOneCardPerFrameForTwentyFiveFrames) {
  // One frame for NewGame and one for NewHand, which leaves the table in Dealing with no card down
  // yet.
  RunFrames(2);
  ASSERT_EQ(Tavro.TavroState, Dealing);
  for (int frame = 1; frame <= 25; ++frame) {
    RunFrame();
    EXPECT_EQ(Tavro.DealCounter, frame);
    EXPECT_EQ(Tavro.TavroState, frame < 25 ? Dealing : RevealSelect) << frame;
  }
  for (int c = 0; c < 25; ++c) {
    EXPECT_EQ(Tavro.Grid[c].card, DeckOrder[c]);
    // Equality rather than a bit test: a freshly dealt cell is neither face up, selected nor
    // dropping.
    EXPECT_EQ(Tavro.Grid[c].flags, CellOccupied);
    EXPECT_EQ(Tavro.Grid[c].x, CellX(c));
    EXPECT_EQ(Tavro.Grid[c].y, CellY(c));
  }
  EXPECT_EQ(Tavro.DealPosition, 25);
  RunFrames(30);
  Shot("tavro_reveal.png");
}

TEST_F(TavroTest, RevealAcceptsThirteenAndDealNeedsOne) {
  DealHand();
  ClickDeal();
  EXPECT_EQ(Tavro.TavroState, RevealSelect) << "DEAL with nothing selected";
  std::vector<int> cells;
  // Cells 0 to 13 are fourteen clicks, one over the limit, so the click on cell 13 must be
  // ignored.
  for (int c = 0; c < 14; ++c) cells.push_back(c);
  ClickCells(cells);
  EXPECT_EQ(Tavro.SelectedCount, 13);
  EXPECT_FALSE(Tavro.Grid[13].flags & CellSelected);
  ClickCells({0});  // a second click deselects
  EXPECT_EQ(Tavro.SelectedCount, 12);
  ClickDeal();
  EXPECT_EQ(Tavro.TavroState, HandSelect);
  EXPECT_EQ(Tavro.RevealCount, 12);
  Shot("tavro_hand_select.png");
  // Only cells 1 to 12 turn over: cell 0 was deselected and cell 13 was never accepted.
  for (int c = 0; c < 25; ++c) EXPECT_EQ((Tavro.Grid[c].flags & CellFaceUp) != 0, c >= 1 && c <= 12) << c;
}

TEST_F(TavroTest, HandMayUseFaceDownCardsAndPaysByTheRevealCount) {
  DealHand();
  ClickCells({24});
  ClickDeal();
  // These four were not turned over. They stay selected after the refused DEAL, so adding cell 24
  // makes exactly five.
  ClickCells({0, 1, 2, 3});
  ClickDeal();
  EXPECT_EQ(Tavro.TavroState, HandSelect) << "four cards are not a hand";
  ClickCells({24});
  ClickDeal();
  ASSERT_EQ(Tavro.TavroState, ShowResult);
  const std::array<Card, 5> hand = {DeckOrder[0], DeckOrder[1], DeckOrder[2], DeckOrder[3], DeckOrder[24]};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Tavro.HandSlots[i].card, hand[i]);
  const int type = EvaluateHand(hand.data());
  EXPECT_EQ(Tavro.HandResult, type);
  // With a single card turned over the hand pays its full multiplier times the stake of 10;
  // turning over more cards lowers the payout.
  EXPECT_EQ(Tavro.LastWin, HandMultipliers[type] * 10);
  EXPECT_EQ(Tavro.Points, 1990 + Tavro.LastWin);
  EXPECT_EQ(Tavro.HandTotals[type], type > 0 ? Tavro.LastWin : 0);
  // Cells 4 to 23 are the ones outside the hand. Their target of 720 lies below the 600-pixel
  // screen.
  for (int c = 4; c < 24; ++c) {
    EXPECT_TRUE(Tavro.Grid[c].flags & CellDropping) << c;
    EXPECT_EQ(Tavro.Grid[c].targetY, 720);
  }
  // The hand row slides to y 500 and the other cards off the screen.
  RunFrames(60);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Tavro.HandSlots[i].x, 60 + 93 * i);
    EXPECT_EQ(Tavro.HandSlots[i].y, 500);
  }
  // Cell 10 started at y 60 + 110 * 2 = 280, so this shows the drop ran to its end.
  EXPECT_EQ(Tavro.Grid[10].y, 720);
  Shot("tavro_result.png");
}

TEST_F(TavroTest, DeckIsReshuffledBeforeEverySecondHand) {
  PlayHand({0}, {0, 1, 2, 3, 4});
  // Copied after the first hand, so the second can be checked against the same order and the third
  // against a changed one.
  const std::vector<Card> order(DeckOrder, DeckOrder + kCardCount);
  PlayHand({0}, {0, 1, 2, 3, 4});
  for (int c = 0; c < 25; ++c) EXPECT_EQ(Tavro.Grid[c].card, order[25 + c]) << "second hand deals cards 25 to 49";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Tavro.HandSlots[i].card, order[25 + i]);
  EXPECT_EQ(Tavro.DealPosition, 50);
  DealHand();
  // Dealing restarted at the top of the deck; carrying on from 50 would have given 75.
  EXPECT_EQ(Tavro.DealPosition, 25);
  EXPECT_NE(std::vector<Card>(DeckOrder, DeckOrder + kCardCount), order);
  for (int c = 0; c < 25; ++c) EXPECT_EQ(Tavro.Grid[c].card, DeckOrder[c]);
}

TEST_F(TavroTest, FivePointsAtStakeTenStillDealsThenTheGameIsOver) {
  RunFrame();
  // Less than the stake of 10: the hand takes what is left and the bank stops at 0 instead of
  // going to -5.
  Tavro.Points = 5;
  DealHand();
  EXPECT_EQ(Tavro.Points, 0);
  ASSERT_EQ(Tavro.TavroState, RevealSelect);
  // With 13 cards turned over only a flush or better pays; pick a hand that pays nothing.
  std::vector<int> reveal;
  for (int c = 0; c < 13; ++c) reveal.push_back(c);
  ClickCells(reveal);
  ClickDeal();
  std::vector<int> hand;
  // Which cells hold a losing hand depends on the deck order, so the dealt cards are searched.
  // Every loop tests hand.empty(), so the first match ends all five.
  for (int a = 0; a < 25 && hand.empty(); ++a)
    for (int b = a + 1; b < 25 && hand.empty(); ++b)
      for (int c = b + 1; c < 25 && hand.empty(); ++c)
        for (int d = c + 1; d < 25 && hand.empty(); ++d)
          for (int e = d + 1; e < 25 && hand.empty(); ++e) {
            const Card cards[5] = {Tavro.Grid[a].card, Tavro.Grid[b].card, Tavro.Grid[c].card, Tavro.Grid[d].card, Tavro.Grid[e].card};
            if (PayoutUnits(EvaluateHand(cards), 13) == 0) hand = {a, b, c, d, e};
          }
  ASSERT_EQ(hand.size(), 5u);
  ClickCells(hand);
  // The click is split into press and release so that ShowResult can be seen on the press frame;
  // the release frame already moves to GameOver.
  MoveTo(kDealX, kDealY);
  LeftDown();
  RunFrame();
  ASSERT_EQ(Tavro.TavroState, ShowResult);
  EXPECT_EQ(Tavro.Points, 0);
  LeftUp();
  RunFrame();
  EXPECT_EQ(Tavro.TavroState, GameOver);
  EXPECT_EQ(Tavro.GameOverFrames, 59);
  // Of the 59 frames left, 58 keep the panel closed and the last one opens it.
  RunFrames(58);
  Shot("tavro_game_over.png");
  EXPECT_EQ(OptionsOpen, 0);
  RunFrame();
  EXPECT_EQ(OptionsOpen, 1);
}

TEST_F(TavroTest, MilestonesStartTokensAndOfferTheScoreOnlyAboveTheBest) {
  RunFrame();
  Tavro.Points = 4990;
  Tavro.BestPoints = 2000;
  Tavro.RevealCount = 4;  // a pair pays 2 x 10
  Tavro.HandTotals[1] = 40;
  // Enter is queued beforehand because the name entry runs inside the offer call, where the test
  // cannot send input.
  ScheduleEnter(100);
  PayHand(1);
  EXPECT_EQ(Tavro.Points, 5010);
  EXPECT_EQ(Tavro.LastWin, 20);
  EXPECT_EQ(Tavro.HandTotals[1], 60) << "the totals add up every payout";
  EXPECT_EQ(Tavro.BestPoints, 5010);
  EXPECT_EQ(InstancesOf("OnToken"), 1);
  EXPECT_EQ(InstancesOf("OnToken2"), 1);
  EXPECT_EQ(HighScoreTable[1][9].score, 0) << "offered once a frame is drawn";
  RunFrameEndHighScoreOffer();
  EXPECT_EQ(HighScoreTable[1][9].score, 0) << "the hand's own frame drew the bank before the payout";
  RunFrameEndHighScoreOffer();
  EXPECT_EQ(HighScoreTable[1][9].score, 5010);

  // 4000 + 1005 = 5005 passes 5000 again but stays under the best of 5010, so neither a token nor
  // an offer may follow.
  Tavro.Points = 4000;
  Tavro.RevealCount = 13;  // a flush pays 1 x the stake
  Tavro.RiskLevel = 1005;
  PayHand(5);
  RunFrameEndHighScoreOffer();
  RunFrameEndHighScoreOffer();
  EXPECT_EQ(Tavro.Points, 5005);
  EXPECT_EQ(Tavro.BestPoints, 5010);
  EXPECT_EQ(InstancesOf("OnToken"), 1);
  // The best score sits in row 9, so a second, lower one would show up in row 8.
  EXPECT_EQ(HighScoreTable[1][8].score, 0);
}

TEST_F(TavroTest, AnOverlayOpeningAtTheMilestoneHandsEndLetsTheEntryRunFirst) {
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  RunFrame();
  Tavro.Points = 4990;
  Tavro.BestPoints = 2000;
  Tavro.RevealCount = 4;
  ScheduleEnter(100);
  PayHand(1);
  // With an overlay open a single offer call places the score; the test above needs two.
  OptionsOpen = 1;  // a right click in the same frame
  RunFrameEndHighScoreOffer();
  EXPECT_EQ(HighScoreTable[1][9].score, 5010);
}

// These are globals because the present hook that fills them is a lambda without captures.
std::vector<uint16_t> g_entryFrame;  // the first frame the name entry presents
std::vector<uint16_t> g_underEntry;  // the first frame presented after it: the one it showed over

TEST_F(TavroTest, TheNameEntryShowsOverAWholeFrameWithThePaidBank) {
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  DealHand();
  ClickCells({0});
  ClickDeal();
  // A pair in the five chosen cells; the hand then takes the points past 5000.
  const Card pair[5] = {6, 19, 27, 47, 24};  // 7 of spades and of hearts, 2, 9, queen
  // Replaced after the reveal and before the hand is picked, so the hand is evaluated from these
  // cards.
  for (int c = 0; c < 5; ++c) Tavro.Grid[c].card = pair[c];
  ClickCells({0, 1, 2, 3, 4});
  // Set after the stake was taken, so the payout of 30 gives exactly 5020.
  Tavro.Points = 4990;
  Tavro.BestPoints = 2000;
  RunFrame();
  const std::vector<uint16_t> oldBank = HeadlessLastFrame().pixels;  // draws $4990
  ScheduleEnter(100);
  g_entryFrame.clear();
  g_underEntry.clear();
  HeadlessSetPresentHook([] {
    // Under the name entry the score is placed and its initials not yet stored.
    const HighScoreEntry& e = HighScoreTable[1][9];
    // Before the payout this compares 0 with 4990, and after it 0 with 5020, so nothing is
    // recorded until the score is in the table. The empty() tests then keep only the first frame
    // of each kind.
    if (e.score != Tavro.Points) return;
    if (e.initial1 == 0 && g_entryFrame.empty()) g_entryFrame = HeadlessLastFrame().pixels;
    if (e.initial1 != 0 && g_underEntry.empty()) g_underEntry = HeadlessLastFrame().pixels;
  });
  ClickDeal();
  RunFrame();
  // Removed at once so that later frames and tests do not call the hook.
  HeadlessSetPresentHook(nullptr);
  ASSERT_EQ(Tavro.HandResult, 1);
  ASSERT_EQ(Tavro.Points, 5020);  // a pair with one card turned over pays 3 x 10
  ASSERT_EQ(HighScoreTable[1][9].score, Tavro.Points);
  // A frame the hook never caught would be an empty vector, and the pixel loops below would read
  // past its end.
  ASSERT_EQ(g_entryFrame.size(), 800u * 600u);
  ASSERT_EQ(g_underEntry.size(), 800u * 600u);
  const std::vector<uint16_t> paidBank = HeadlessLastFrame().pixels;  // a later frame: $5020

  // Around the table the entry shows the frame it returns to, drawn whole by the game (an entry
  // run in the middle of the game's drawing would return to a frame drawn on after the copy).
  const Image& table = MenuImages[MenuTopTen];
  // The table is centred on the 800 x 600 screen; its own area is skipped because the entry covers
  // the frame there.
  const int left = 400 - table.width / 2, top = 300 - table.height / 2;
  int outside = 0, differ = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (x >= left && x < left + table.width && y >= top && y < top + table.height) continue;
      ++outside;
      differ += g_entryFrame[y * 800 + x] != g_underEntry[y * 800 + x];
    }
  EXPECT_GT(outside, 0);
  EXPECT_EQ(differ, 0) << "pixels around the table unlike the frame under it";

  // The bank figure under the table is the paid one.
  auto bankPixelsUnlike = [](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int n = 0;
    for (int y = kPlateTop; y < kPlateBottom; ++y)
      for (int x = kBankValueLeft; x <= kBankValueRight; ++x) n += a[y * 800 + x] != b[y * 800 + x];
    return n;
  };
  // Guards the next check: if both figures had the same pixels, a match with the paid bank would
  // prove nothing.
  ASSERT_GT(bankPixelsUnlike(oldBank, paidBank), 0) << "the two bank figures look alike";
  EXPECT_EQ(bankPixelsUnlike(g_entryFrame, paidBank), 0) << "the entry shows the bank before the payout";
}

TEST_F(TavroTest, ReachingFiveMillionShowsTheWinnerAndOpensThePanel) {
  RunFrame();
  // A pair with one card turned over pays 3 x 10, which lands exactly on 5000000.
  Tavro.Points = 4999970;
  Tavro.BestPoints = 5000000;  // no milestone entry for this test
  Tavro.RevealCount = 1;
  PayHand(1);
  ASSERT_EQ(Tavro.Points, 5000000);
  Tavro.TavroState = ShowResult;
  // Sampled before the frame at the corner of the middle cell; a grid drawn there would change it.
  const uint16_t backdrop = Screen.blitTarget[CellY(12) * 800 + CellX(12)];
  RunFrame();
  EXPECT_EQ(OptionsOpen, 1);
  EXPECT_EQ(Tavro.TavroState, ShowResult);
  const uint16_t* frame = Screen.blitTarget;
  int ink = 0;
  // Counts white or strongly blue pixels (the low five bits hold blue) in a 200 x 40 box.
  for (int y = 520; y < 560; ++y)
    for (int x = 300; x < 500; ++x)
      if (frame[y * 800 + x] == 0x7FFF || (frame[y * 800 + x] & 0x1F) > 20) ++ink;
  EXPECT_GT(ink, 50) << "winner text drawn near the bottom centre";
  EXPECT_EQ(frame[CellY(12) * 800 + CellX(12)], backdrop) << "no grid while the winner shows";
  Shot("tavro_winner.png");
}

TEST_F(TavroTest, RightClickOpensThePanel) {
  // The third frame deals the first card, so the panel is opened in the middle of Dealing.
  RunFrames(3);
  // Right of the grid, whose last column starts at x 432, so the click lands on no cell.
  MoveTo(700, 300);
  RightDown();
  RunFrame();
  EXPECT_EQ(OptionsOpen, 1);
}

}  // namespace
