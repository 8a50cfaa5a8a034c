// Tiny decks written by code into a temporary data folder: base, back, masks, pieces, fonts.
#include "deck_fixture.h"
#include <cstdio>
#include "cards/cards.h"
#include "cards/face_layout.h"
#include "gfx/text.h"

// Writes the deck and font files a test needs into the temporary data root, so loading runs on
// known pixels. Deck, Piece and Picture build pixel arrays and pass them to PictureOf, which
// encodes a 16-bit TGA; only the script is written as text. SetUp lets the base class run first,
// then drops state kept in globals. A test writes its files before it calls LoadDeck.
void DeckTest::SetUp() {
  TempDataTest::SetUp();
  ReleaseDeck();
  ResetFaceLayout();
  PipFolder[0] = CourtFolder[0] = '\0';
}

std::string DeckFolder(int number, const char* sub) {
  char path[64];
  // Pads the number to two digits, so 1 gives deck01. That prefix takes 18 characters, which
  // leaves 45 for `sub` before snprintf cuts the path.
  std::snprintf(path, sizeof path, "data\\decks\\deck%02d\\%s", number, sub);
  return path;
}

void DeckTest::PictureOf(const std::string& name, int w, int h, const std::vector<uint16_t>& pixels) {
  WriteFixtureFile(Root(), name, MakeTga16(w, h, pixels));
}

void DeckTest::Picture(const std::string& name, int w, int h, uint16_t colour) {
  PictureOf(name, w, h, std::vector<uint16_t>(size_t(w) * h, colour));
}

void DeckTest::Piece(const std::string& name, int w, int h, uint16_t colour) {
  std::vector<uint16_t> px(size_t(w) * h, colour);
  // Written without a check, so w and h must both be at least 1.
  px[0] = kKey;
  PictureOf(name, w, h, px);
}

void DeckTest::Deck(int number, uint16_t base, const char* script, bool translucency) {
  Picture(DeckFolder(number, "cardbase.tga"), kBaseW, kBaseH, base);
  std::vector<uint16_t> back(size_t(kBaseW) * kBaseH), tran(size_t(kBaseW) * kBaseH, kOpaque);
  for (int y = 0; y < kBaseH; ++y)
    for (int x = 0; x < kBaseW; ++x) {
      // The halves differ so that a mirrored back can be told from a plain one: columns 0 to 19
      // are blue, 20 to 39 red.
      back[size_t(y) * kBaseW + x] = x < kBaseW / 2 ? 0x001F : 0x7C00;
      if (x == 0) tran[size_t(y) * kBaseW + x] = 0;
    }
  PictureOf(DeckFolder(number, "cardback.tga"), kBaseW, kBaseH, back);
  std::vector<uint16_t> alpha(size_t(kBaseW) * kBaseH, kOpaque);
  alpha[0] = 0;  // a cut corner, as real outlines have: also the mask's key colour
  PictureOf(DeckFolder(number, "cardalfa.tga"), kBaseW, kBaseH, alpha);
  if (translucency) PictureOf(DeckFolder(number, "cardtran.tga"), kBaseW, kBaseH, tran);
  if (script) {
    std::string rel = DeckFolder(number, "deck.txt");
    for (char& c : rel)
      if (c == '\\') c = '/';
    WriteTestFile(rel, script);
  }
}

void DeckTest::Fonts() {
  FontImageSpec small;
  small.glyphWidths = UniformGlyphWidths(4);
  small.lineHeight = 8;
  small.baseline = 6;
  FontImageSpec large;
  large.glyphWidths = UniformGlyphWidths(6);
  large.lineHeight = 12;
  large.baseline = 10;
  const FontImage f0 = MakeFontImage(small), f1 = MakeFontImage(large);
  PictureOf("data\\fonts\\font1.tga", f0.width, f0.height, f0.pixels);
  PictureOf("data\\fonts\\font2.tga", f1.width, f1.height, f1.pixels);
  LoadFontLookup();
  // Font slots count from 0 but the file names from 1.
  LoadFont(0, "data\\fonts\\font1.tga");
  LoadFont(1, "data\\fonts\\font2.tga");
}
