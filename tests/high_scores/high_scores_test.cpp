// High scores: the check field, the file layout and loader bounds, placement, the name entry and the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "games/high_scores.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "support/modal_screen.h"

namespace {

constexpr const char* kFile = "data/hscore.zbx";

HighScoreEntry Entry(int a, int b, int c, int score) {
  HighScoreEntry e{a, b, c, score, 0};
  e.check = HighScoreCheck(e);
  return e;
}

int32_t Le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(bytes[at + k]);
  return static_cast<int32_t>(v);
}

std::string EnterAtOnce() { return "@frame 1 key 13 down\n@frame 2 key 13 up"; }

class HighScores : public ModalScreenTest {
 protected:
  void SetUp() override {
    ModalScreenTest::SetUp();
    std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  }
  // Table t holds 100, 200, ..., 1000 in entries 0 to 9, initials "BCD".
  void FillTens(int t) {
    for (int e = 0; e < 10; ++e) HighScoreTable[t][e] = Entry('B', 'C', 'D', 100 * (e + 1));
  }
  std::vector<int> Scores(int t) {
    std::vector<int> s;
    for (int e = 0; e < 10; ++e) s.push_back(HighScoreTable[t][e].score);
    return s;
  }
};

TEST(HighScoreCheck, IsNotOfTheWrappingSum) {
  struct Case { HighScoreEntry e; int32_t check; } cases[] = {
      {{0, 0, 0, 0, 0}, -1},
      {{'A', 'A', 'A', 0, 0}, ~195},
      {{'A', 'A', 'A', 550, 0}, ~745},
      {{'Z', 'Z', 'Z', 2147483647, 0}, 2147483378},  // the sum wraps past INT_MAX
  };
  for (const Case& c : cases) EXPECT_EQ(HighScoreCheck(c.e), c.check) << c.e.score;
}

// Puts the 32-bit little-endian `v` at byte `at` of a file image.
void Put(std::string& f, size_t at, int32_t v) {
  for (int k = 0; k < 4; ++k) f[at + k] = static_cast<char>(static_cast<uint32_t>(v) >> (8 * k));
}
// Gives the entry at byte `at` of a file image its matching check.
void Seal(std::string& f, size_t at) {
  HighScoreEntry e{Le32(f, at), Le32(f, at + 4), Le32(f, at + 8), Le32(f, at + 12), 0};
  Put(f, at + 16, HighScoreCheck(e));
}

TEST_F(HighScores, LoaderReadsWhatTheFileHoldsUpTo2000Bytes) {
  // One entry's worth: the rest of the table stays zero.
  std::string one(20, '\0');
  Put(one, 0, 'X');
  Put(one, 12, 300);
  Seal(one, 0);
  WriteTestFile(kFile, one);
  HighScoreTable[5][5].score = 77;  // a short file still leaves everything else zero
  LoadHighScores();
  EXPECT_EQ(HighScoreTable[0][0].initial1, 'X');
  EXPECT_EQ(HighScoreTable[0][0].score, 300);
  EXPECT_EQ(HighScoreTable[5][5].score, 0);

  // An over-long file: the last entry comes from bytes 1980..1999, the excess is ignored.
  std::string big(2600, '\x01');
  Seal(big, 1980);
  WriteTestFile(kFile, big);
  LoadHighScores();
  EXPECT_EQ(HighScoreTable[9][9].score, 0x01010101);

  // A missing file leaves the table as it is.
  std::filesystem::remove(Root() + "/" + kFile);
  LoadHighScores();
  EXPECT_EQ(HighScoreTable[9][9].score, 0x01010101);
}

TEST_F(HighScores, AnEntryWhoseCheckFailsLoadsEmpty) {
  // Random bytes: entry 0 of table 1 would hold 333,258,466 and let no score in again.
  std::string f(kHighScoreFileSize, '\0');
  Put(f, 200, 'Q');
  Put(f, 200 + 12, 333258466);
  Put(f, 200 + 16, 0x5A5A5A5A);
  Put(f, 220, 'R');
  Put(f, 220 + 12, 40);
  Seal(f, 220);
  WriteTestFile(kFile, f);
  LoadHighScores();
  const HighScoreEntry& bad = HighScoreTable[1][0];
  EXPECT_EQ(std::vector<int>({bad.initial1, bad.initial2, bad.initial3, bad.score, bad.check}),
            std::vector<int>({0, 0, 0, 0, 0}));
  EXPECT_EQ(HighScoreTable[1][1].score, 40);  // a sound entry beside it stays
  EXPECT_EQ(HighScoreTable[1][1].initial1, 'R');
  Script(EnterAtOnce());
  OfferHighScore(1, 10);
  EXPECT_EQ(HighScoreTable[1][0].score, 10);
}

TEST_F(HighScores, PlacementShiftsLowerEntriesDown) {
  struct Case {
    const char* what;
    bool tens;
    int score;
    std::vector<int> after;  // empty: nothing qualifies
    int placed;              // the entry the new score takes
  } cases[] = {
      {"zero", true, 0, {}, -1},
      {"negative", false, -5, {}, -1},
      {"first into an empty table", false, 40, {0, 0, 0, 0, 0, 0, 0, 0, 0, 40}, 9},
      {"550 between 500 and 600", true, 550, {200, 300, 400, 500, 550, 600, 700, 800, 900, 1000}, 4},
      // A score equal to a stored one ranks above it: the new entry sits over the old one.
      {"equal to the best goes above it", true, 1000, {200, 300, 400, 500, 600, 700, 800, 900, 1000, 1000}, 9},
      {"equal to 500 goes above it", true, 500, {200, 300, 400, 500, 500, 600, 700, 800, 900, 1000}, 4},
      {"equal to the lowest takes its place", true, 100, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 0},
      {"below the lowest", true, 99, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int framesBefore = HeadlessFrameCount();
    Script(EnterAtOnce());
    std::filesystem::remove(Root() + "/" + kFile);  // the offer takes the tables from the file
    std::memset(HighScoreTable, 0, sizeof HighScoreTable);
    if (c.tens) FillTens(1);
    const std::vector<int> before = Scores(1);
    OfferHighScore(1, c.score);
    if (c.after.empty()) {
      EXPECT_EQ(Scores(1), before);
      EXPECT_EQ(HeadlessFrameCount(), framesBefore);  // no name entry shown
    } else {
      EXPECT_EQ(Scores(1), c.after);
      EXPECT_GT(HeadlessFrameCount(), framesBefore);
      for (int e = 0; e < 10; ++e)  // the stored entries are "BCD", the new one "AAA"
        EXPECT_EQ(HighScoreTable[1][e].initial1, e == c.placed ? 'A' : (c.tens ? 'B' : 0)) << "entry " << e;
    }
  }
  // The scan itself: nothing below 1 qualifies, not even in an empty table.
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  EXPECT_EQ(PlaceHighScore(1, 0), -1);
  EXPECT_EQ(PlaceHighScore(1, 1), 9);
}

TEST_F(HighScores, TheOfferQualifiesAgainstTheFileAsItIsNow) {
  // Another copy filled the table since this one loaded it: 50 no longer qualifies.
  FillTens(1);
  ASSERT_EQ(SaveHighScores(), 1);
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  const int framesBefore = HeadlessFrameCount();
  Script(EnterAtOnce());
  OfferHighScore(1, 50);
  EXPECT_EQ(HeadlessFrameCount(), framesBefore) << "no name entry";
  EXPECT_EQ(Scores(1), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
}

TEST_F(HighScores, EnterAtOnceStoresAaaAndSavesTheExactLayout) {
  FillTens(1);
  HighScoreTable[0][3] = Entry('Q', 'R', 'S', 12);  // another table is saved as it stands
  ASSERT_EQ(SaveHighScores(), 1);  // the save then places the entry into the file on disk
  Script(EnterAtOnce());
  OfferHighScore(1, 550);

  const std::string bytes = ReadTestFile(kFile);
  ASSERT_EQ(bytes.size(), 2000u);
  const size_t at = 200 * 1 + 20 * 4;  // table 1, entry 4
  EXPECT_EQ(Le32(bytes, at + 0), 'A');
  EXPECT_EQ(Le32(bytes, at + 4), 'A');
  EXPECT_EQ(Le32(bytes, at + 8), 'A');
  EXPECT_EQ(Le32(bytes, at + 12), 550);
  EXPECT_EQ(Le32(bytes, at + 16), ~(65 * 3 + 550));
  EXPECT_EQ(Le32(bytes, 200 + 0 + 12), 200);  // the old entry 1 is now entry 0
  EXPECT_EQ(Le32(bytes, 60 + 0), 'Q');
  EXPECT_EQ(Le32(bytes, 60 + 12), 12);
  EXPECT_EQ(Le32(bytes, 60 + 16), ~('Q' + 'R' + 'S' + 12));
  EXPECT_EQ(Le32(bytes, 1980 + 12), 0);
}

TEST_F(HighScores, ArrowKeysEditWithinAToZAndTheFirstToThirdLetter) {
  // left at the first letter and down at 'A' do nothing; right, up, up, right, down, Escape.
  Script(
      "@frame 1 key 37 down\n@frame 2 key 37 up\n"
      "@frame 3 key 40 down\n@frame 4 key 40 up\n"
      "@frame 5 key 39 down\n@frame 6 key 39 up\n"
      "@frame 7 key 38 down\n@frame 8 key 38 up\n"
      "@frame 9 key 38 down\n@frame 10 key 38 up\n"
      "@frame 11 key 39 down\n@frame 12 key 39 up\n"
      "@frame 13 key 39 down\n@frame 14 key 39 up\n"
      "@frame 15 key 38 down\n@frame 16 key 38 up\n"
      "@frame 17 key 27 down\n@frame 18 key 27 up");
  OfferHighScore(0, 10);
  const HighScoreEntry& e = HighScoreTable[0][9];
  EXPECT_EQ(std::string({static_cast<char>(e.initial1), static_cast<char>(e.initial2), static_cast<char>(e.initial3)}),
            "ACB");
  EXPECT_EQ(e.check, HighScoreCheck(e));
}

TEST_F(HighScores, ScanZeroesEntriesWithABadCheck) {
  FillTens(0);
  HighScoreTable[0][2].check ^= 1;  // 300, tampered
  HighScoreTable[0][8].check ^= 1;  // 900, above the new score: left alone
  Script(EnterAtOnce());
  OfferHighScore(0, 550);
  EXPECT_EQ(Scores(0), (std::vector<int>{200, 0, 400, 500, 550, 600, 700, 800, 900, 1000}));
}

TEST_F(HighScores, BelowTheLowestLeavesTheFileUntouched) {
  FillTens(0);
  uint8_t image[kHighScoreFileSize];
  EncodeHighScores(image);
  const std::string stored(reinterpret_cast<const char*>(image), sizeof image);
  WriteTestFile(kFile, stored);
  const auto stamp = std::filesystem::last_write_time(Root() + "/" + kFile);
  Script(EnterAtOnce());
  OfferHighScore(0, 50);
  EXPECT_EQ(ReadTestFile(kFile), stored);
  EXPECT_EQ(std::filesystem::last_write_time(Root() + "/" + kFile), stamp);
}

TEST_F(HighScores, NameEntryRestoresTheScreenItCameFrom) {
  for (int i = 0; i < Screen.width * Screen.height; ++i) Screen.blitTarget[i] = static_cast<uint16_t>(i * 7);
  const std::vector<uint16_t> before(Screen.blitTarget, Screen.blitTarget + Screen.width * Screen.height);
  Script(EnterAtOnce());
  OfferHighScore(1, 5000);
  EXPECT_EQ(std::vector<uint16_t>(Screen.blitTarget, Screen.blitTarget + Screen.width * Screen.height), before);
  // The panel was on screen while the entry ran.
  EXPECT_NE(HeadlessLastFrame().pixels, before);
}

TEST_F(HighScores, TheNameEntrySaysTheScoreEachLetterAndWhatWasKept) {
  FillTens(1);
  // Up twice on the first letter, Right, Up, then Enter: "CBA" at the place of 550 (4th best).
  Script(Key(2, 38) + Key(5, 38) + Key(8, 39) + Key(11, 38) + Key(14, 37) + Key(17, 13));
  OfferHighScore(1, 550);
  std::vector<std::string> said;
  PumpMessages();  // the last sentence is handed over at the game's next pump
  for (const HeadlessUtterance& u : HeadlessSpoken()) said.push_back(u.text);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "High score 550, place 6 of 10. Initials A A A: Left and Right choose a letter, Up and Down "
                      "change it, Enter keeps them",
                      "Letter 1, B", "Letter 1, C", "Letter 2, A", "Letter 2, B", "Letter 1, C", "Kept C B A"}));
  EXPECT_EQ(std::string({static_cast<char>(HighScoreTable[1][4].initial1), static_cast<char>(HighScoreTable[1][4].initial2),
                         static_cast<char>(HighScoreTable[1][4].initial3)}),
            "CBA");
}

TEST_F(HighScores, NameEntryPresentsAtTheGamesFrameRate) {
  const int base = HeadlessFrameCount();
  const uint32_t start = PlatformTicks();
  Script(Key(300, 13));
  OfferHighScore(1, 5000);
  const int64_t frames = HeadlessFrameCount() - base;
  const int64_t elapsed = PlatformTicks() - start;
  ASSERT_GE(frames, 300);
  EXPECT_LE((frames - 1) * 10000, elapsed * 305) << frames << " presents in " << elapsed << " ms";
}

TEST_F(HighScores, StoredInitialsDrawOnlyCapitalLetters) {
  // A crafted file with matching checks: a font switch, an inline glyph code, a small letter,
  // a letter plus 256, a zero.
  std::string crafted(kHighScoreFileSize, '\0'), plain(kHighScoreFileSize, '\0');
  const int32_t hostile[3][3] = {{0x85, 'B', '~'}, {'b', 'Q', 'A' + 256}, {0, 'Z', 0xAB}};
  const int32_t blanked[3][3] = {{' ', 'B', ' '}, {' ', 'Q', ' '}, {' ', 'Z', ' '}};
  for (int e = 0; e < 3; ++e)
    for (int k = 0; k < 3; ++k) {
      Put(crafted, 20 * (9 - e) + 4 * k, hostile[e][k]);
      Put(plain, 20 * (9 - e) + 4 * k, blanked[e][k]);
      Seal(crafted, 20 * (9 - e));
      Seal(plain, 20 * (9 - e));
    }
  auto draw = [&](const std::string& file) {
    WriteTestFile(kFile, file);
    LoadHighScores();
    std::fill(Screen.blitTarget, Screen.blitTarget + Screen.width * Screen.height, uint16_t(0x0421));
    DrawHighScoreRows(0, -1, "AAA", 0, 100, 50);
    EXPECT_EQ(GetTextState().font, 1);
    EXPECT_EQ(GetTextState().blue, 240);
    return std::vector<uint16_t>(Screen.blitTarget, Screen.blitTarget + Screen.width * Screen.height);
  };
  const std::vector<uint16_t> blanks = draw(plain);
  EXPECT_EQ(draw(crafted), blanks);
  Put(plain, 20 * 9, 'B');
  Seal(plain, 20 * 9);
  EXPECT_NE(draw(plain), blanks) << "letters are drawn";
}

TEST_F(HighScores, AFailedSaveIsReported) {
  std::filesystem::create_directories(Root() + "/" + kFile + "/blocked");  // a folder where the file goes
  Script(EnterAtOnce());
  OfferHighScore(1, 5000);
  ASSERT_EQ(HeadlessMessageBoxes().size(), 1u);
  EXPECT_NE(HeadlessMessageBoxes()[0].find("hscore.zbx"), std::string::npos);
  EXPECT_EQ(HighScoreTable[1][9].score, 5000);  // kept in memory
}

}  // namespace
