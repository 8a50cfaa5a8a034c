// Key play of both games: a hand and moves played with keys alone end as the same play by the mouse, and what they say.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cards/cards.h"
#include "games/solitaire.h"
#include "games/high_scores.h"
#include "games/screen_layout.h"
#include "games/tavro.h"
#include "games/tavro_keys.h"
#include "gfx/screen.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/input.h"
#include "shell/key_focus.h"
#include "support/game_fixture.h"

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEnter = 13, kBackspace = 8, kPlus = 187,
              kMinus = 189;

std::vector<std::string> SaidSince(size_t from) {
  std::vector<std::string> out;
  const std::vector<HeadlessUtterance>& all = HeadlessSpoken();
  for (size_t i = from; i < all.size(); ++i) out.push_back(all[i].text);
  return out;
}

// The pixels of the frame regions that show a game's state (not the mark, not the scenery).
std::vector<uint16_t> Regions(std::initializer_list<std::array<int, 4>> boxes) {
  const HeadlessFrame& f = HeadlessLastFrame();
  std::vector<uint16_t> out;
  for (const auto& b : boxes)
    for (int y = b[1]; y < b[1] + b[3]; ++y)
      for (int x = b[0]; x < b[0] + b[2]; ++x) out.push_back(f.pixels[static_cast<size_t>(y) * f.width + x]);
  return out;
}

class KeyPlay : public GameTest {
 protected:
  // A table of its own for each play of a test (the one before it let go first).
  void FreshTable(int gameMode, uint32_t seed) {
    if (started_) StopHeadlessTable();
    started_ = true;
    StartTable(gameMode, seed);
  }
  bool started_ = false;
  // Moves the pointer near (x, y), somewhere it is not now: a move, which hides the mark.
  void MoveAway(int x, int y) { MoveTo(MouseState.latestX == x ? x + 1 : x, y); }
  // Presses a key for one frame, as a person's quick tap is polled.
  void Press(int vk) {
    HeadlessSetKey(vk, true);
    PumpMessages();
    RunFrame();
    HeadlessSetKey(vk, false);
    PumpMessages();
    RunFrame();
  }
  void Press(std::initializer_list<int> keys) {
    for (int k : keys) Press(k);
  }
};

// ---- Tavro ----------------------------------------------------------------------------------

int CellX(int cell) { return 60 + 93 * (cell % 5); }
int CellY(int cell) { return 60 + 110 * (cell / 5); }

class TavroKeys : public KeyPlay {
 protected:
  void TearDown() override {
    Tavro = TavroGameState{};  // the next test of this process starts from a fresh game
    KeyPlay::TearDown();
  }
  // A new game of seed 7 from the ordered deck, dealt to the first pick.
  void Deal() {
    FreshTable(2, 7);
    Tavro = TavroGameState{};
    Tavro.TavroState = NewGame;
    Tavro.RiskLevel = 10;
    for (int i = 0; i < kCardCount; ++i) DeckOrder[i] = i;
    ShuffleCards(53);  // the next 54-card shuffle starts from the ordered deck
    while (Tavro.TavroState != RevealSelect) RunFrame();
  }
  struct Outcome {
    int points, result, lastWin;
    std::array<int, 11> totals;
    std::array<Card, 5> hand;
    std::vector<uint16_t> pixels;
    bool operator==(const Outcome&) const = default;
  };
  // The pointer to one place (which hides the mark), the table settled, the state read.
  Outcome Finish() {
    MoveAway(700, 300);
    RunFrames(150);
    Outcome o{Tavro.Points, Tavro.HandResult, Tavro.LastWin, {}, {}, {}};
    for (int i = 0; i < 11; ++i) o.totals[i] = Tavro.HandTotals[i];
    for (int i = 0; i < 5; ++i) o.hand[i] = Tavro.HandSlots[i].card;
    // The bottom plate (prompt, bank, to win), the pay card, the hand row.
    o.pixels = Regions({{0, 566, 800, 34}, {493, 393, 306, 167}, {0, 440, 482, 122}});
    return o;
  }
};

TEST_F(TavroKeys, AHandByKeysEndsAsTheSameHandByTheMouse) {
  // By the mouse: cells 0, 6 and 12 turned over, then 0, 1, 2, 6 and 12 played.
  Deal();
  for (int c : {0, 6, 12}) ClickAt(CellX(c), CellY(c));
  ClickAt(250, 570);
  ASSERT_EQ(Tavro.TavroState, HandSelect);
  for (int c : {0, 1, 2, 6, 12}) ClickAt(CellX(c), CellY(c));
  ClickAt(250, 570);
  ASSERT_EQ(Tavro.TavroState, ShowResult);
  const Outcome byMouse = Finish();

  // By the keys: the first Down only shows the mark on cell 0; D deals from anywhere, Enter on
  // DEAL deals too.
  Deal();
  const size_t said = HeadlessSpoken().size();
  Press({kDown, kEnter, kDown, kRight, kEnter, kDown, kRight, kEnter, 'D'});
  ASSERT_EQ(Tavro.TavroState, HandSelect);
  Press({kEnter, kUp, kLeft, kEnter, kUp, kEnter, kLeft, kEnter, kRight, kRight, kEnter});
  Press({kDown, kDown, kDown, kDown, kDown, kEnter});
  ASSERT_EQ(Tavro.TavroState, ShowResult);
  const std::vector<std::string> sentences = SaidSince(said);
  const Outcome byKeys = Finish();
  EXPECT_TRUE(byKeys == byMouse) << "points " << byKeys.points << " / " << byMouse.points << ", hand type "
                                 << byKeys.result << " / " << byMouse.result;
  EXPECT_EQ(byKeys.hand, byMouse.hand);
  EXPECT_EQ(byKeys.totals, byMouse.totals);
  int differ = 0;
  for (size_t i = 0; i < byKeys.pixels.size() && i < byMouse.pixels.size(); ++i) differ += byKeys.pixels[i] != byMouse.pixels[i];
  EXPECT_EQ(differ, 0);

  // What the keys heard, turn by turn (seed 7's cards).
  ASSERT_GE(sentences.size(), 23u);
  EXPECT_EQ(std::vector<std::string>(sentences.begin(), sentences.begin() + 9),
            (std::vector<std::string>{"Face down, row 1 card 1", "Picked, 1 of 13", "Face down, row 2 card 1",
                                      "Face down, row 2 card 2", "Picked, 2 of 13", "Face down, row 3 card 2",
                                      "Face down, row 3 card 3", "Picked, 3 of 13", sentences[8]}));
  EXPECT_EQ(sentences[8].rfind("Turned over: ", 0), 0u) << sentences[8];
  EXPECT_NE(sentences[8].find(". Pick 5 cards for a poker hand, then deal"), std::string::npos);
  EXPECT_EQ(sentences[9], "Picked, 1 of 5");
  EXPECT_EQ(sentences.back().find(", pays "), sentences.back().find(','));
  EXPECT_NE(sentences.back().find(". Bank "), std::string::npos) << sentences.back();
  // Down from the third card of row 2: rows 3 to 5, then DEAL, which Enter presses.
  EXPECT_EQ(std::vector<std::string>(sentences.end() - 4, sentences.end() - 1),
            (std::vector<std::string>{"Face down, row 4 card 3", "Face down, row 5 card 3", "Deal, plays the hand"}));
  // The mouse hid the mark: Up shows it on DEAL; Up again stays there, as the hand took the cards
  // off the grid.
  Press({kUp, kUp});
  const std::vector<std::string> after = SaidSince(said);
  EXPECT_EQ(std::vector<std::string>(after.end() - 2, after.end()),
            (std::vector<std::string>{"Deal, the next hand", "Deal, the next hand"}));
  EXPECT_EQ(Tavro.TavroState, ShowResult);
}

// The cyan band's pixels in the last frame within the box (x, y, width, height), clipped to the frame.
int MarkPixels(int x, int y, int w, int h) {
  const HeadlessFrame& f = HeadlessLastFrame();
  int n = 0;
  for (int row = y < 0 ? 0 : y; row < y + h && row < f.height; ++row)
    for (int col = x < 0 ? 0 : x; col < x + w && col < f.width; ++col)
      n += f.pixels[static_cast<size_t>(row) * f.width + col] == 0x03FF;
  return n;
}

// A hand played with the focus on a grid card (D deals from there): the card goes to the hand
// row, and the mark goes to DEAL, never onto the empty felt the card left; Up stays on DEAL.
TEST_F(TavroKeys, AfterTheResultTheMarkIsOnDeal) {
  Deal();
  Press({kDown, kEnter, 'D'});
  ASSERT_EQ(Tavro.TavroState, HandSelect);
  Press({kEnter, kRight, kEnter, kRight, kEnter, kRight, kEnter, kRight, kEnter, 'D'});
  ASSERT_EQ(Tavro.TavroState, ShowResult);
  RunFrames(30);
  EXPECT_EQ(Tavro.KeyFocus, kTavroFocusDeal);
  EXPECT_EQ(MarkPixels(CellX(4) - 60, CellY(4) - 70, 120, 140), 0) << "the mark on the felt cell 5 left";
  EXPECT_GT(MarkPixels(kDealButtonX - 8, kDealButtonY - 8, 130, 50), 40) << "the mark around DEAL";
  const size_t said = HeadlessSpoken().size();
  Press(kUp);
  EXPECT_EQ(Tavro.KeyFocus, kTavroFocusDeal);
  EXPECT_EQ(SaidSince(said), (std::vector<std::string>{"Deal, the next hand"}));
  // Enter deals the next hand; the focus comes back up to the cards once they are dealt.
  Press(kEnter);
  RunFrames(40);
  ASSERT_EQ(Tavro.TavroState, RevealSelect);
  Press(kUp);
  EXPECT_EQ(Tavro.KeyFocus, 24);
}

TEST_F(TavroKeys, DealAsksForPicksAndTheLimitHolds) {
  Deal();
  const size_t said = HeadlessSpoken().size();
  Press('D');  // nothing picked: DEAL does nothing, and says why
  EXPECT_EQ(Tavro.TavroState, RevealSelect);
  Press(kDown);  // shows the mark on cell 0
  // Along row 1, back along row 2, along row 3: thirteen cards, then a fourteenth.
  for (int i = 0; i < 13; ++i) Press({kEnter, i % 5 == 4 ? kDown : (i / 5) % 2 ? kLeft : kRight});
  Press(kEnter);  // a fourteenth card: only the sound
  EXPECT_EQ(Tavro.SelectedCount, 13);
  Press(kEnter);
  const std::vector<std::string> s = SaidSince(said);
  EXPECT_EQ(s.front(), "Deal: pick 1 to 13 cards to turn over first");
  EXPECT_EQ(s[s.size() - 2], "No more: 13 of 13 picked");
  EXPECT_EQ(s[s.size() - 1], "No more: 13 of 13 picked");
  // The mouse hides the mark: the next arrow only shows it again.
  MoveAway(650, 320);
  RunFrame();
  EXPECT_EQ(FocusMarkShown, 0);
  const int focus = Tavro.KeyFocus;
  Press(kRight);
  EXPECT_EQ(FocusMarkShown, 1);
  EXPECT_EQ(Tavro.KeyFocus, focus);
}

// The panel and the name entry freeze the table's last frame behind them: that frame holds no
// mark, in both games. (A right click hides the mark as its button goes down.)
TEST_F(KeyPlay, TheTablePictureBehindThePanelOrTheNameEntryHoldsNoMark) {
  struct Case {
    int gameMode;
    bool nameEntry;
  } cases[] = {{2, false}, {2, true}, {0, false}, {0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gameMode == 2 ? "Tavro" : "Solitaire") + (c.nameEntry ? ", the name entry" : ", the panel"));
    FreshTable(c.gameMode, 5);
    OptionsOpen = 0;
    RunFrames(60);
    Press(kLeft);  // shows the mark
    ASSERT_EQ(FocusMarkShown, 1);
    EXPECT_GT(MarkPixels(0, 0, 800, 600), 100);
    if (c.nameEntry) {
      std::memset(HighScoreTable, 0, sizeof HighScoreTable);
      ScheduleEnter(200);
      OfferHighScoreAtFrameEnd(1, 1000, 0);
      RunFrame();  // the entry runs at the frame's end and restores the picture it froze
      EXPECT_EQ(HighScoreTable[1][9].score, 1000) << "the entry ran";
    } else {
      OptionsOpen = 1;  // Escape, seen by the main loop after the pump
      RunFrame();
    }
    EXPECT_EQ(MarkPixels(0, 0, 800, 600), 0);
    OptionsOpen = 0;
    FocusMarkShown = 0;
  }
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);  // as the next test of this process expects
  Tavro = TavroGameState{};
  Solitaire = SolitaireGameState{};
}

// Back from the options panel the table says where the game stands, however the panel opened:
// by Escape (the main loop, before the game's frame) or by a right click (in the game's frame).
// The overlay is modelled by clearing OptionsOpen, as its close does.
TEST_F(KeyPlay, BackFromThePanelTheTableSaysItselfHoweverThePanelOpened) {
  struct Case {
    int gameMode;
    bool rightClick;
    const char* said;
  } cases[] = {
      {2, false, "Tavro. Bank "},
      {2, true, "Tavro. Bank "},
      {0, false, "Solitaire. "},
      {0, true, "Solitaire. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.said) + (c.rightClick ? " after a right click" : " after Escape"));
    FreshTable(c.gameMode, 5);
    RunFrames(60);
    if (c.rightClick) {
      MoveTo(650, 320);
      RightDown();
      RunFrame();
      RightUp();
    } else {
      OptionsOpen = 1;  // Escape, seen by the main loop after the pump
      RunFrame();
    }
    ASSERT_NE(OptionsOpen, 0);
    OptionsOpen = 0;  // the panel closed
    const size_t before = HeadlessSpoken().size();
    RunFrame();
    const std::vector<std::string> said = SaidSince(before);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind(c.said, 0), 0u) << said[0];
  }
  Tavro = TavroGameState{};
  Solitaire = SolitaireGameState{};
}

// ---- Solitaire ------------------------------------------------------------------------------

enum Suit { Spades = 0, Hearts = 1, Clubs = 2, Diamonds = 3 };
Card C(int face, Suit suit) { return suit * 13 + (face == 1 ? 0 : 14 - face); }
Card Down(Card c) { return c | CardFaceDown; }

class SolitaireKeys : public KeyPlay {
 protected:
  void TearDown() override {
    Solitaire = SolitaireGameState{};  // the next test of this process enters Solitaire anew
    KeyPlay::TearDown();
  }
  // Column 1: a hidden card under a run 9 of clubs, 8 of hearts, 7 of spades; column 2: the 10 of
  // diamonds; column 3: the 2 of clubs; the waste: the ace of hearts; the stock three cards.
  void Board() {
    FreshTable(0, 3);
    Solitaire = SolitaireGameState{};
    Solitaire.SolitaireStarted = 1;
    Solitaire.SolitaireState = SolPlay;
    Solitaire.DrawCount = 3;
    Set(Solitaire.Tableau[0], Solitaire.TableauCount[0], {Down(C(13, Spades)), C(9, Clubs), C(8, Hearts), C(7, Spades)});
    Set(Solitaire.Tableau[1], Solitaire.TableauCount[1], {C(10, Diamonds)});
    Set(Solitaire.Tableau[2], Solitaire.TableauCount[2], {C(2, Clubs)});
    Set(Solitaire.Waste.cards, Solitaire.Waste.count, {C(1, Hearts)});
    Set(Solitaire.Stock.cards, Solitaire.Stock.count, {Down(C(4, Spades)), Down(C(5, Spades)), Down(C(6, Hearts))});
    RunFrames(8);
  }
  static void Set(Card* pile, int& count, std::initializer_list<Card> cards) {
    count = 0;
    for (Card c : cards) pile[count++] = c;
  }
  struct Outcome {
    std::vector<Card> piles;
    int score, undo;
    std::vector<uint16_t> pixels;
    bool operator==(const Outcome&) const = default;
  };
  Outcome Finish() {
    MoveAway(700, 40);
    RunFrames(120);
    Outcome o{{}, Solitaire.TotalScore, Solitaire.UndoAvailable, {}};
    auto add = [&](const Card* cards, int n) {
      o.piles.push_back(-1000 - n);
      o.piles.insert(o.piles.end(), cards, cards + n);
    };
    for (int k = 0; k < 7; ++k) add(Solitaire.Tableau[k], Solitaire.TableauCount[k]);
    for (int k = 0; k < 4; ++k) add(Solitaire.Foundations[k], Solitaire.FoundationCount[k]);
    add(Solitaire.Stock.cards, Solitaire.Stock.count);
    add(Solitaire.Waste.cards, Solitaire.Waste.count);
    // The foundations, the columns, the stock and the waste.
    o.pixels = Regions({{40, 30, 440, 140}, {40, 190, 740, 280}, {190, 455, 340, 145}});
    return o;
  }
};

TEST_F(SolitaireKeys, MovesByKeysEndAsTheSameMovesByTheMouse) {
  // By the mouse: the run from the 9 of clubs dragged onto the 10 of diamonds, the waste's ace
  // sent home with a double click, the stock turned over with a double click.
  Board();
  MoveTo(100, 220 + 16 * 1);
  LeftDown();
  RunFrame();
  MoveTo(200, 280);
  RunFrame();
  LeftUp();
  RunFrames(8);
  ClickAt(424, 520);
  ClickAt(424, 520);
  RunFrames(8);
  ClickAt(252, 520);
  ClickAt(252, 520);
  ASSERT_EQ(Solitaire.SolitaireState, SolToWaste);
  const Outcome byMouse = Finish();

  // By the keys: Up shows the mark on the stock, Up again to column 3 above it, Left twice to
  // column 1; '+' twice takes the run of three, Enter picks it, Right to column 2, Enter drops
  // it. Down to the stock below, Right to the waste, H sends the ace home; Left to the stock,
  // Enter turns it over.
  Board();
  const size_t said = HeadlessSpoken().size();
  Press({kUp, kUp, kLeft, kLeft, kPlus, kPlus, kPlus, kMinus, kPlus, kEnter});
  EXPECT_EQ(Solitaire.HeldCards.count, 3);
  Press({kRight, kEnter});
  Press({kDown, kRight, 'H', kLeft, kEnter});
  ASSERT_EQ(Solitaire.SolitaireState, SolToWaste);
  const std::vector<std::string> sentences = SaidSince(said);
  const Outcome byKeys = Finish();
  EXPECT_TRUE(byKeys == byMouse);
  EXPECT_EQ(byKeys.piles, byMouse.piles);
  EXPECT_EQ(byKeys.undo, byMouse.undo);
  int differ = 0;
  for (size_t i = 0; i < byKeys.pixels.size() && i < byMouse.pixels.size(); ++i) differ += byKeys.pixels[i] != byMouse.pixels[i];
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(byKeys.score, 30);

  EXPECT_EQ(sentences, (std::vector<std::string>{
                           "Stock, 3 cards",
                           "Column 3, Two of clubs",
                           "Column 2, Ten of diamonds",
                           "Column 1, Seven of spades, run of 3 from Nine of clubs, 1 hidden",
                           "2 cards, from Eight of hearts",
                           "3 cards, from Nine of clubs",
                           "3 cards, from Nine of clubs",  // no more than the face-up run
                           "2 cards, from Eight of hearts",
                           "3 cards, from Nine of clubs",
                           "Picked 3 cards from Nine of clubs",
                           "Column 2, Ten of diamonds, fits",
                           "3 cards from Nine of clubs to column 2",
                           "Stock, 3 cards",
                           "Waste, Ace of hearts, 1 card",
                           "Ace of hearts to foundation 1, 30 points",
                           "Stock, 3 cards",
                           "Turned 3 cards, Four of spades on the waste",
                       }));
}

// Mouse play says its moves too, but a click that lets the cards go where it took them is no
// move: a double click on the stock says only the turn, a click on a card nothing; a drag let go
// where the cards do not fit says they went back.
TEST_F(SolitaireKeys, AMouseClickSaysNoMoveADragLetGoElsewhereDoes) {
  Board();
  size_t said = HeadlessSpoken().size();
  ClickAt(252, 520);
  ClickAt(252, 520);
  ASSERT_EQ(Solitaire.SolitaireState, SolToWaste);
  EXPECT_EQ(SaidSince(said), (std::vector<std::string>{"Turned 3 cards, Four of spades on the waste"}));
  RunFrames(8);
  said = HeadlessSpoken().size();
  ClickAt(300, 230);  // the 2 of clubs, picked and let go on its own column
  RunFrames(30);
  ClickAt(100, 220 + 16 * 3);  // the 7 of spades, let go where it lay, on the 8 of hearts
  RunFrames(2);
  EXPECT_EQ(SaidSince(said), std::vector<std::string>{});
  EXPECT_EQ(Solitaire.TableauCount[2], 1);
  EXPECT_EQ(Solitaire.TableauCount[0], 4);
  // The 7 of spades dragged onto the 2 of clubs, past the double click's time: refused, back on
  // column 1.
  RunFrames(30);
  said = HeadlessSpoken().size();
  MoveTo(100, 220 + 16 * 3);
  LeftDown();
  RunFrame();
  MoveTo(300, 240);
  RunFrame();
  LeftUp();
  RunFrames(2);
  EXPECT_EQ(Solitaire.TableauCount[0], 4);
  EXPECT_EQ(SaidSince(said), (std::vector<std::string>{"Back on column 1"}));
}

TEST_F(SolitaireKeys, AnIllegalDropReturnsTheCardsAndBackspaceOrTheSourcePutsThemBack) {
  Board();
  const size_t said = HeadlessSpoken().size();
  // The 7 of spades onto the 2 of clubs: refused, back on column 1.
  Press({kUp, kUp, kLeft, kLeft});
  ASSERT_EQ(SaidSince(said).size(), 4u);
  EXPECT_EQ(SaidSince(said).back().rfind("Column 1, ", 0), 0u);
  const size_t picked = HeadlessSpoken().size();
  Press({kEnter, kRight, kRight, kEnter});
  EXPECT_EQ(Solitaire.HeldCards.count, 0);
  EXPECT_EQ(Solitaire.TableauCount[0], 4);
  EXPECT_EQ(Solitaire.TableauCount[2], 1);
  // Picked again: Backspace puts it back; picked again: Enter on its own column puts it back.
  Press({kLeft, kLeft, kEnter, kBackspace, kEnter, kEnter});
  EXPECT_EQ(Solitaire.HeldCards.count, 0);
  EXPECT_EQ(Solitaire.TableauCount[0], 4);
  EXPECT_EQ(Solitaire.Tableau[0][3], C(7, Spades));
  // H on a card with nowhere to go home (the 2 of clubs): it stays. (The 7 of spades would go
  // back on the 8 of hearts under it, as a double click sends it.)
  Press({kRight, kRight, 'H'});
  EXPECT_EQ(Solitaire.TableauCount[2], 1);
  // A mouse move while the keys hold cards puts them back.
  Press({kLeft, kLeft, kEnter});
  EXPECT_EQ(Solitaire.HeldCards.count, 1);
  MoveAway(600, 40);
  RunFrames(2);
  EXPECT_EQ(Solitaire.HeldCards.count, 0);
  EXPECT_EQ(Solitaire.TableauCount[0], 4);
  const std::vector<std::string> s = SaidSince(picked);
  ASSERT_GE(s.size(), 11u);
  EXPECT_EQ(s[0], "Picked Seven of spades");
  EXPECT_EQ(s[2], "Column 3, Two of clubs, does not fit");
  EXPECT_EQ(s[3], "Seven of spades does not go on column 3. Back on column 1");
  EXPECT_EQ(s[7], "Back on column 1");
  EXPECT_EQ(s[9], "Back on column 1");
  EXPECT_EQ(s[12], "Two of clubs has nowhere to go");
  EXPECT_EQ(s.back(), "Back on column 1");
}

// The arrows move as the table is drawn: the foundations at the top, the columns below them, the
// stock and the waste at the bottom. Up and Down go to the pile over or under the focused one
// (the one kept in that row when it lies there, so Down and Up come back), else the nearest
// across; at an edge the focus stays. Each case starts on the stock, the mark just shown.
TEST_F(SolitaireKeys, TheArrowsMoveAsTheTableIsDrawn) {
  struct Case {
    std::initializer_list<int> keys;
    const char* reached;  // the pile said last, up to its first comma
  };
  const Case cases[] = {
      {{kUp}, "Column 3"},                                   // over the stock (207-296): columns 2 and 3, 3 nearer
      {{kRight, kUp}, "Column 4"},                           // over the waste
      {{kUp, kUp}, "Foundation 3"},                          // over column 3
      {{kUp, kUp, kUp}, "Foundation 3"},                     // nothing above the foundations
      {{kDown}, "Stock"},                                    // nothing below the stock
      {{kRight, kRight}, "Waste"},                           // the bottom row ends at the waste
      {{kUp, kLeft, kDown}, "Stock"},                        // under column 2
      {{kUp, kLeft, kDown, kUp}, "Column 2"},                // and back
      {{kUp, kRight, kRight, kRight, kRight, kUp}, "Foundation 4"},  // column 7: the nearest foundation
      {{kUp, kRight, kRight, kRight, kDown}, "Waste"},       // column 6: the nearest of the bottom row
      {{kUp, kUp, kLeft, kLeft, kDown}, "Column 1"},         // under foundation 1
      {{kUp, kUp, kRight, kDown, kDown}, "Waste"},           // foundation 4, column 4, the waste
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reached);
    Board();
    FocusMarkShown = 0;
    Press(kDown);  // shows the mark on the stock
    const size_t said = HeadlessSpoken().size();
    Press(c.keys);
    const std::vector<std::string> s = SaidSince(said);
    ASSERT_EQ(s.size(), c.keys.size());
    EXPECT_EQ(s.back().substr(0, s.back().find(',')), c.reached) << s.back();
  }
}

}  // namespace
