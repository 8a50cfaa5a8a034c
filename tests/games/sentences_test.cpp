// What the game says about cards, piles and results: a table of sentences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/sentences.h"

namespace {

// Compares the wording for cards, piles, hand results, menu controls and the Tavro table with
// literal strings. Most tests walk a table of rows and make one call per row; the rest call a
// builder directly. A builder returns an object whose text member holds the finished line, and
// Sentence itself is also driven directly for card names, numbers, stops and its size limit. The
// tests use no fixture and share only the card constants and Down, which sets the face-down bit on
// an id.
constexpr Card Down(Card c) { return c | CardFaceDown; }
// Ids: suit * 13 + rank, rank 0 ace, 1 king, ... 12 two; 52 and 53 the wild cards.
constexpr Card kQueenHearts = 13 + 2, kSevenClubs = 26 + 7, kEightHearts = 13 + 6, kNineClubs = 26 + 5;
// From two to ten the rank is 14 minus the face value: the three is 11, the ten 4, the two 12. The
// ace of spades is id 0, so zero is a real card and not a marker for none.
constexpr Card kAceSpades = 0, kThreeSpades = 11, kTenDiamonds = 39 + 4, kTwoDiamonds = 39 + 12;

// CardName looks past the face-down bit, so keeping a hidden card secret is up to the sentences
// built around it. Ids outside 0 to 53 give "a card".
TEST(Sentences, CardsAreNamedAndWildCardsAsWildCards) {
  const struct {
    Card card;
    const char* said;
  } cases[] = {
      {kQueenHearts, "Queen of hearts"}, {kAceSpades, "Ace of spades"},    {kTenDiamonds, "Ten of diamonds"},
      {kTwoDiamonds, "Two of diamonds"}, {Down(kSevenClubs), "Seven of clubs"}, {52, "Wild card"},
      {53, "Wild card"},                 {Down(53), "Wild card"},          {54, "a card"},
      {-7, "a card"},
  };
  // The id is added to the failure message because several rows expect the same words.
  for (const auto& c : cases) EXPECT_STREQ(Sentence().CardName(c.card).text, c.said) << c.card;
}

// The last argument counts along rows of five from zero: 7 is 7 / 5 = 1 and 7 % 5 = 2, said as row
// 2 card 3.
TEST(Sentences, GridCardsSayFaceRowAndPick) {
  EXPECT_STREQ(GridCardSentence(kQueenHearts, true, false, 7).text, "Queen of hearts, face up, row 2 card 3");
  // This id carries no face-down bit; the false argument alone must keep the queen's name out.
  EXPECT_STREQ(GridCardSentence(kQueenHearts, false, false, 0).text, "Face down, row 1 card 1");
  EXPECT_STREQ(GridCardSentence(52, true, true, 24).text, "Wild card, face up, row 5 card 5, picked");
  EXPECT_STREQ(GridCardSentence(Down(53), false, true, 4).text, "Face down, row 1 card 5, picked");
}

// Column numbers go in from zero and are said from one. The run counts the face-up cards on top
// and names its deepest card; the face-down ones are only counted.
TEST(Sentences, AColumnIsItsTopCardItsRunAndWhatIsHidden) {
  const struct {
    const char* name;
    int column;
    std::vector<Card> cards;  // bottom first
    const char* said;
  } cases[] = {
      {"empty", 6, {}, "Column 7, empty"},
      {"one card", 0, {kSevenClubs}, "Column 1, Seven of clubs"},
      {"top over three hidden", 3, {Down(1), Down(2), Down(3), kSevenClubs}, "Column 4, Seven of clubs, 3 hidden"},
      {"a run", 1, {kNineClubs, kEightHearts, kSevenClubs}, "Column 2, Seven of clubs, run of 3 from Nine of clubs"},
      {"a run over one hidden", 4, {Down(kAceSpades), kEightHearts, kSevenClubs},
       "Column 5, Seven of clubs, run of 2 from Eight of hearts, 1 hidden"},
      {"all hidden", 2, {Down(1), Down(2)}, "Column 3, 2 hidden"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // For the empty row data() may be null, so a count of 0 has to be enough without reading the
    // pointer.
    EXPECT_STREQ(ColumnSentence(c.column, c.cards.data(), static_cast<int>(c.cards.size())).text, c.said);
  }
}

TEST(Sentences, StockWasteAndFoundations) {
  // Bottom first, so the count picks the top card: 2 names the three, 1 the ace, and 0 means empty
  // although the array still holds cards.
  const Card waste[] = {kAceSpades, kThreeSpades};
  EXPECT_STREQ(StockSentence(24, 0).text, "Stock, 24 cards");
  EXPECT_STREQ(StockSentence(1, 5).text, "Stock, 1 card");
  EXPECT_STREQ(StockSentence(0, 5).text, "Stock, empty, the waste turns back");
  EXPECT_STREQ(StockSentence(0, 0).text, "Stock, empty");
  EXPECT_STREQ(WasteSentence(waste, 2).text, "Waste, Three of spades, 2 cards");
  EXPECT_STREQ(WasteSentence(waste, 1).text, "Waste, Ace of spades, 1 card");
  EXPECT_STREQ(WasteSentence(waste, 0).text, "Waste, empty");
  EXPECT_STREQ(FoundationSentence(0, waste, 1).text, "Foundation 1, Ace of spades");
  EXPECT_STREQ(FoundationSentence(3, waste, 0).text, "Foundation 4, empty");
}

// Type 11 lies past the royal flush at 10 and reads as no hand, like type 0.
TEST(Sentences, HandResultsNameTheHandThePayAndTheBank) {
  const struct {
    int type, pay, bank;
    const char* said;
  } cases[] = {
      {2, 50, 2040, "Two pair, pays 50. Bank 2,040"},
      {0, 0, 1980, "No hand, pays 0. Bank 1,980"},
      {4, 90, 999, "Strait, pays 90. Bank 999"},
      {10, 500000, 5000000, "Royal flush, pays 500,000. Bank 5,000,000"},
      {7, 750, 1000, "Four of a kind, pays 750. Bank 1,000"},
      {11, 0, 0, "No hand, pays 0. Bank 0"},
  };
  for (const auto& c : cases) EXPECT_STREQ(HandResultSentence(c.type, c.pay, c.bank).text, c.said);
}

TEST(Sentences, MenuControls) {
  const struct {
    // The text is copied into strings, so the loop doesn't depend on the returned objects after
    // the table is built.
    std::string said, expected;
  } cases[] = {
      {ControlSentence("        Undo Last Play", ControlState::Unavailable).text, "Undo Last Play, not available"},
      {ControlSentence("Music Volume 3", ControlState::Selected).text, "Music Volume 3, selected"},
      {ControlSentence("Deck 2", ControlState::InUse).text, "Deck 2, in use"},
      {ControlSentence("jazz", ControlState::Playing).text, "jazz, playing"},
      {ControlSentence("Start New Game").text, "Start New Game"},
      {ValueSentence("Point Risk Level:", "3").text, "Point Risk Level 3"},
      {ValueSentence("Music Volume", "Off").text, "Music Volume Off"},
      {RiskLevelSentence(10, 1000).text, "Point Risk Level 10, 1,000 points"},
      {SwitchSentence("Solitaire").text, "Play Solitaire"},
      {PointerStyleSentence(0).text, "Pointer style 1"},
      {PickerEntrySentence("Location", 7).text, "Location 7"},
      {TrackSentence("song.final.wav", 64).text, "song"},
      {TrackSentence("long name", 4).text, "long"},
      {ScreenSentence("Options", "Start New Game").text, "Options. Start New Game"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.said, c.expected);
}

// What the table says of where the game stands (back from the panel, Enter on nothing): the
// prompt of each state, and the win, which DEAL no longer ends.
TEST(Sentences, TheTableSaysWhereTheGameStands) {
  // The rows at 4,999,999 and 5,000,000 pin the winning bank from both sides. NewGame takes
  // precedence over the win, so the same 5,000,000 then says only that it is dealing.
  const struct {
    int state, points;
    const char* said;
  } cases[] = {
      {RevealSelect, 1990, "Tavro. Bank 1,990. Pick 1 to 13 cards to turn over, then deal"},
      {ShowResult, 4999999, "Tavro. Bank 4,999,999. Deal starts the next hand"},
      {ShowResult, 5000000, "Tavro. Bank 5,000,000. You're a winner. Start New Game plays again"},
      {HandSelect, 5400000, "Tavro. Bank 5,400,000. You're a winner. Start New Game plays again"},
      {NewGame, 5000000, "Tavro. Bank 5,000,000. Dealing"},  // a new game starts from the old bank
      {GameOver, 0, "Tavro. Bank 0. Game over"},
  };
  for (const auto& c : cases) {
    TavroGameState t;
    t.TavroState = c.state;
    t.Points = c.points;
    EXPECT_STREQ(TavroScreenSentence(t).text, c.said);
  }
}

TEST(Sentences, NumbersStopsAndRoom) {
  const struct {
    int value;
    const char* said;
  } numbers[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234567, "-1,234,567"}, {2147483647, "2,147,483,647"}};
  for (const auto& n : numbers) EXPECT_STREQ(Sentence().Number(n.value).text, n.said);
  // A stop with nothing before it adds nothing, and a repeated one adds no second period.
  EXPECT_STREQ(Sentence().Stop().Add("Game over").Stop().Stop().Add("Bank 0").text, "Game over. Bank 0");
  // Text that already ends in an exclamation mark gets only the space.
  EXPECT_STREQ(Sentence().Add("Winner!").Stop().Add("Score 3").text, "Winner! Score 3");
  Sentence full;
  // Offers 2,000 characters, which fills the buffer only while kCapacity is at most 2,001.
  for (int i = 0; i < 200; ++i) full.Add("0123456789");
  EXPECT_EQ(full.length, Sentence::kCapacity - 1);
  EXPECT_EQ(std::string(full.text).size(), Sentence::kCapacity - 1);
}

}  // namespace
