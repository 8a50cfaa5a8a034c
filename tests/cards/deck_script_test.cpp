// The deck script rules: comments, quoted values, where data lines go, and the built-in layout.
#include <gtest/gtest.h>
#include <string>
#include "cards/cards.h"
#include "cards/deck_script.h"
#include "cards/face_layout.h"

// Each test starts from the built-in layout and empty folders, as a run does.
class DeckScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFaceLayout();
    // An empty first byte is enough, as both folders are read as C strings.
    PipFolder[0] = CourtFolder[0] = '\0';
  }
};
using FaceLayoutRows = DeckScript;

// In these cases the first byte alone decides. A semicolon, slash, tab, line end, empty string or
// a byte such as 0x80 or 0xff makes a comment; a space, a quote, # or a letter makes a data line.
TEST_F(DeckScript, CommentRule) {
  struct Case { const char* line; int comment; };
  const Case cases[] = {
      {"; \"x\"\n", 1},  {"/ \"x\"\n", 1},  {"\n", 1},        {"\r\n", 1},      {"", 1},
      {"\t\"x\"\n", 1},  {"\x80\"x\"", 1},  {"\xff\"x\"", 1}, {" \"x\"\n", 0},  {"\"x\"\n", 0},
      {"#\"x\"\n", 0},   {"x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsDeckScriptComment(c.line), c.comment) << '[' << c.line << ']';
}

// The value runs from the first quote to the next one, or to the line end without its CR and LF
// when the quote is never closed. A line without quotes gives an empty value, and anything after
// the closing quote is ignored.
TEST_F(DeckScript, QuotedValue) {
  struct Case { const char* line; const char* value; };
  const Case cases[] = {
      {"pips \"data\\decks\\deck01\\pips\" trailing\n", "data\\decks\\deck01\\pips"},
      {"\"K_spade\"\"second\"\n", "K_spade"},
      {"no quotes here\n", ""},
      {"\"\"\n", ""},
      {"\" \"\n", " "},
      {"open \"runs to the end\r\n", "runs to the end"},
      {"open \"runs to the end", "runs to the end"},
  };
  char out[256];
  for (const Case& c : cases) {
    DeckScriptValue(c.line, out, sizeof out);
    EXPECT_STREQ(out, c.value) << c.line;
  }
  // The size counts the terminator, so 4 leaves room for three characters.
  DeckScriptValue("\"abcdefgh\"", out, 4);
  EXPECT_STREQ(out, "abc");
}

TEST_F(DeckScript, DataLinesFillFoldersThenLayoutRowByRow) {
  int n = 0;
  const char* lines[] = {
      "; a comment\n", "\"pip folder\"\n", "\n", "/ another\n", "\t\"tabbed\"\n",
      "\"court folder\"\n", " starts with a space, no quote\n", "\"X1\"\n", "\"X2\"\n",
  };
  // The counter moves on data lines only. Four of the nine lines are comments, so n ends at 5: two
  // folders, then entries 0, 1 and 2 of card 0.
  for (const char* l : lines) ApplyDeckScriptLine(l, &n);
  EXPECT_EQ(n, 5);
  EXPECT_STREQ(PipFolder, "pip folder");
  EXPECT_STREQ(CourtFolder, "court folder");
  EXPECT_STREQ(FaceLayout[0][0], "");  // the space line is data line 3: entry 0, empty value
  EXPECT_STREQ(FaceLayout[0][1], "X1");
  EXPECT_STREQ(FaceLayout[0][2], "X2");
  EXPECT_STREQ(FaceLayout[0][3], " ");  // not given: the built-in value stays
}

TEST_F(DeckScript, EntriesPastTheTableAreIgnoredAndLongValuesCut) {
  // Starting at 2 steps over the two folder lines, so e0 lands in FaceLayout[0][0]. Entry e goes
  // to card e / 5, position e % 5. The table holds 54 * 5 = 270 entries, so e270 and e271 fall
  // past its end.
  int n = 2;
  const std::string longName(40, 'w');
  for (int e = 0; e < 272; ++e) {
    const std::string line = "\"" + (e == 269 ? longName : "e" + std::to_string(e)) + "\"\n";
    ApplyDeckScriptLine(line.c_str(), &n);
  }
  EXPECT_STREQ(FaceLayout[1][2], "e7");   // entry 7 = card 1, centre
  EXPECT_STREQ(FaceLayout[53][3], "e268");
  // The 40-character name keeps 31 characters, which with the terminator fill 32 bytes.
  EXPECT_EQ(std::string(FaceLayout[53][4]), longName.substr(0, 31));
  EXPECT_STREQ(PipFolder, "");  // untouched by layout lines
}

// Suits come in blocks of 13 from 0, 13, 26 and 39: spades, hearts, clubs, diamonds. Within a
// block 0 is the ace, 1 to 3 are king, queen and jack, 4 is the ten and 12 the two. Card 15 is
// thus 13 + 2, the queen of hearts; 52 and 53 are the wild cards.
TEST_F(FaceLayoutRows, BuiltInRowsFollowTheCardRules) {
  struct Case { Card card; const char* entries[5]; };
  const Case cases[] = {
      {0, {"A", " ", "bigspade", " ", "A"}},
      {13, {" ", "A", "bigheart", "A", " "}},
      {39, {"A", " ", "bigdiam", " ", "A"}},
      {14, {"crown", "smheart", "K_heart", "smheart", "crown"}},
      {15, {"smheart", "crown", "Q_heart", "crown", "smheart"}},
      {28, {"crown", "smclub", "Q_club", "smclub", "crown"}},
      {29, {"smclub", "crown", "J_club", "crown", "smclub"}},
      {42, {"crown", "smdiam", "J_diam", "smdiam", "crown"}},
      {4, {"smspade", " ", "10", " ", "smspade"}},
      {51, {"smdiam", " ", "2", " ", "smdiam"}},
      {52, {"smspade", "smheart", "WILD", "smdiam", "smclub"}},
      {53, {"smspade", "smheart", "WILD", "smdiam", "smclub"}},
  };
  for (const Case& c : cases)
    for (int p = 0; p < 5; ++p) EXPECT_STREQ(FaceLayout[c.card][p], c.entries[p]) << c.card << '/' << p;
  EXPECT_STREQ(CardNames[15], "Queen of Hearts");
  EXPECT_STREQ(CardNames[51], "Two of Diamonds");
  EXPECT_STREQ(CardNames[53], "Wild Card #2");
}
