// Loading a deck: script folders, face composition with pieces and text, fallbacks, mirrors.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "cards/cards.h"
#include "cards/deck_script.h"
#include "deck_fixture.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "shell/blocks.h"

namespace {

constexpr uint16_t kBase = 0x4210, kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F;

const char* kScript =
    "; pieces of the test deck\n"
    "\"data\\decks\\deck01\\pips\"\n"
    "\"data\\decks\\deck01\\court\"\n";

struct Placed { int x, y, w, h; uint16_t colour; };

// A face as it must come out: the base, optional text drawn by `text`, then keyed pieces.
std::vector<uint16_t> ExpectedFace(const std::vector<Placed>& pieces, void (*text)() = nullptr) {
  std::vector<uint16_t> face(size_t(kBaseW) * kBaseH, kBase);
  if (text) {
    SaveDrawTarget();
    Screen = ScreenRecord{face.data(), face.data(), kBaseW, kBaseH};
    SetTextBlend(1);
    SetTextShadow(1, 1, 1);
    text();
    RestoreDrawTarget();
  }
  for (const Placed& p : pieces)
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        if (x || y) face[size_t(p.y + y) * kBaseW + p.x + x] = p.colour;
  return face;
}

std::vector<uint16_t> FaceOf(Card c) {
  const Image& f = CardFaces[c];
  return std::vector<uint16_t>(f.pixels, f.pixels + size_t(f.width) * f.height);
}

}  // namespace

class FaceTest : public DeckTest {
 protected:
  void CourtPieces() {
    Piece(DeckFolder(1, "pips\\crown.tga"), 3, 4, kRed);
    Piece(DeckFolder(1, "pips\\smspade.tga"), 5, 3, kGreen);
    Piece(DeckFolder(1, "pips\\smheart.tga"), 5, 3, kGreen);
    Piece(DeckFolder(1, "court\\K_spade.tga"), 7, 9, kBlue);
  }
};

TEST_F(FaceTest, PiecesGoToTheirPositionsFromTheirFolders) {
  Fonts();
  Deck(1, kBase, kScript);
  CourtPieces();
  LoadDeck(1);
  EXPECT_EQ(CurrentDeck, 1);
  EXPECT_STREQ(PipFolder, "data\\decks\\deck01\\pips");
  ASSERT_EQ(CardFaces[1].width, kBaseW);
  // King of spades: crown, smspade, K_spade, smspade, crown.
  const auto expected = ExpectedFace({
      {4, 6, 3, 4, kRed},
      {kBaseW - 5 - 4, 6, 5, 3, kGreen},
      {kBaseW / 2 - 3, kBaseH / 2 - 4, 7, 9, kBlue},
      {4, kBaseH - 3 - 4, 5, 3, kGreen},
      {kBaseW - 3 - 4, kBaseH - 4 - 4, 3, 4, kRed},
  });
  EXPECT_EQ(FaceOf(1), expected);
}

TEST_F(FaceTest, MissingPiecesFallBackToTextInTheSuitColour) {
  Fonts();
  Deck(1, kBase, kScript);
  CourtPieces();  // no Q_heart in the court folder, no "10" in the pip folder
  LoadDeck(1);

  // Queen of hearts: "Q" in font 1, red, centred; the corner pieces as images.
  const auto queen = ExpectedFace({{4, 6, 5, 3, kGreen},
                                   {kBaseW - 3 - 4, 6, 3, 4, kRed},
                                   {4, kBaseH - 4 - 4, 3, 4, kRed},
                                   {kBaseW - 5 - 4, kBaseH - 3 - 4, 5, 3, kGreen}},
                                  [] {
                                    SetFont(1, 200, 40, 40);
                                    DrawText("Q", kBaseW / 2 - MeasureText("Q") / 2, kBaseH / 2 + 4);
                                  });
  EXPECT_NE(queen, ExpectedFace({{4, 6, 5, 3, kGreen}}));  // the text drew something
  EXPECT_EQ(FaceOf(15), queen);

  // Ten of spades: "10" in font 1, black.
  const auto ten = ExpectedFace({{4, 6, 5, 3, kGreen}, {kBaseW - 5 - 4, kBaseH - 3 - 4, 5, 3, kGreen}}, [] {
    SetFont(1, 0, 0, 0);
    DrawText("10", kBaseW / 2 - MeasureText("10") / 2, kBaseH / 2 + 4);
  });
  EXPECT_EQ(FaceOf(4), ten);
}

TEST_F(FaceTest, CornerTextPositions) {
  Fonts();
  // Card 0 gets text in all four corners and an empty centre; the rest of the layout is untouched.
  Deck(1, kBase, "\"data\\decks\\deck01\\pips\"\n\"data\\decks\\deck01\\court\"\n"
                   "\"A\"\n\"K_x\"\n\" \"\n\"10_\"\n\"ab\"\n");
  LoadDeck(1);
  const auto expected = ExpectedFace({}, [] {
    SetFont(0, 0, 0, 0);
    DrawText("A", 6, 18);
    DrawText("K", kBaseW - MeasureText("K") - 4, 18);
    DrawText("10", 6, kBaseH - 12);
    DrawText("ab", kBaseW - MeasureText("ab") - 4, kBaseH - 12);
  });
  EXPECT_EQ(FaceOf(0), expected);
}

TEST_F(FaceTest, MissingScriptFallsBackToDeckOne) {
  Fonts();
  Deck(1, kBase, kScript);
  Deck(2, 0x1234, kScript);
  Deck(7, 0x0842, nullptr);  // pictures but no script
  LoadDeck(7);
  EXPECT_EQ(CurrentDeck, 1);
  EXPECT_EQ(CardFaces[30].pixels[20], kBase);  // top row, untouched by pieces and text
  LoadDeck(2);
  EXPECT_EQ(CurrentDeck, 2);
  EXPECT_EQ(CardFaces[30].pixels[20], 0x1234);
}

TEST_F(FaceTest, TwoDataLinesKeepTheLayoutOfAnEarlierDeck) {
  Fonts();
  Deck(1, kBase, "\"data\\decks\\deck01\\pips\"\n\"data\\decks\\deck01\\court\"\n");
  Deck(2, kBase, "\"p2\"\n\"c2\"\n\"X\"\n\"Y\"\n");
  LoadDeck(2);
  EXPECT_STREQ(FaceLayout[0][1], "Y");
  LoadDeck(1);
  EXPECT_STREQ(PipFolder, "data\\decks\\deck01\\pips");
  EXPECT_STREQ(CourtFolder, "data\\decks\\deck01\\court");
  EXPECT_STREQ(FaceLayout[0][0], "X");
  EXPECT_STREQ(FaceLayout[0][1], "Y");
  EXPECT_STREQ(FaceLayout[0][2], "bigspade");
}

TEST_F(FaceTest, OverLongScriptLinesKeepTheirFirst255CharactersOnly) {
  // A long comment and a long data line: their tails (past the 255-character buffer) are no lines.
  Deck(2, kBase, ("; " + std::string(300, 'c') + " \"tail\"\n" +
                  "\"p2\"" + std::string(260, ' ') + "\"tail\"\n" +
                  "\"c2\"\n\"X\"\n").c_str());
  EXPECT_EQ(ReadDeckScript("data\\decks\\deck02\\deck.txt"), 3);
  EXPECT_STREQ(PipFolder, "p2");
  EXPECT_STREQ(CourtFolder, "c2");
  EXPECT_STREQ(FaceLayout[0][0], "X");
  EXPECT_STREQ(FaceLayout[0][1], " ");
}

TEST_F(FaceTest, FoldersOutsideTheDataFolderAreTreatedAsMissing) {
  Fonts();
  // Real piece images outside data/: a script must not reach them.
  Piece("outside\\crown.tga", 3, 4, kRed);
  Piece("outside\\smspade.tga", 5, 3, kGreen);
  const std::string absolute = (std::filesystem::path(Root()) / "outside").string();
  for (const std::string& folder : {std::string("outside"), std::string("data\\..\\outside"), absolute,
                                    std::string("data\\decks\\..\\..\\outside")}) {
    Deck(1, kBase, ("\"" + folder + "\"\n\"" + folder + "\"\n").c_str());
    LoadDeck(1);
    EXPECT_STREQ(PipFolder, folder.c_str());
    const std::vector<uint16_t> face = FaceOf(1);
    for (uint16_t px : face) ASSERT_NE(px, kRed) << folder;
    for (uint16_t px : face) ASSERT_NE(px, kGreen) << folder;
  }
}

TEST_F(FaceTest, MirrorsAndRelease) {
  Fonts();
  Deck(1, kBase, kScript);
  const int blocksBefore = LiveBlockCount();
  LoadDeck(1);
  for (auto [src, mirror] : {std::pair{&CardBack, &CardBackMirror}, std::pair{&CardAlpha, &CardAlphaMirror},
                             std::pair{&CardTrans, &CardTransMirror}}) {
    ASSERT_NE(mirror->pixels, nullptr);
    ASSERT_NE(mirror->pixels, src->pixels);
    ASSERT_EQ(mirror->width, src->width);
    ASSERT_EQ(mirror->height, src->height);
    EXPECT_EQ(mirror->keyColour, src->keyColour);
    for (int y = 0; y < src->height; ++y)
      for (int x = 0; x < src->width; ++x)
        ASSERT_EQ(mirror->pixels[y * src->width + x], src->pixels[y * src->width + src->width - 1 - x]);
  }
  EXPECT_EQ(CardBackMirror.pixels[0], 0x7C00);  // the red right half comes first
  LoadDeck(1);  // reloading releases the previous images first
  ReleaseDeck();
  for (const Image& image : DeckImages) EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(LiveBlockCount(), blocksBefore);

  Deck(1, kBase, kScript, /*translucency=*/false);
  std::filesystem::remove(std::filesystem::path(Root()) / "data/decks/deck01/cardtran.tga");
  LoadDeck(1);
  EXPECT_EQ(CardTrans.pixels, nullptr);
  EXPECT_EQ(CardTransMirror.pixels, nullptr);
  EXPECT_NE(CardAlphaMirror.pixels, nullptr);
}
