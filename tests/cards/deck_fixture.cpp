// Tiny decks written by code into a scratch data folder: base, back, masks, pieces, fonts.
#include "deck_fixture.h"
#include <cstdio>
#include "gfx/text.h"

std::string DeckFolder(int number, const char* sub) {
  char path[64];
  std::snprintf(path, sizeof path, "data\\decks\\deck%02d\\%s", number, sub);
  return path;
}

void DeckFixture::PictureOf(const std::string& name, int w, int h, const std::vector<uint16_t>& pixels) const {
  WriteFixtureFile(folder.root(), name, MakeTga16(w, h, pixels));
}

void DeckFixture::Picture(const std::string& name, int w, int h, uint16_t colour) const {
  PictureOf(name, w, h, std::vector<uint16_t>(size_t(w) * h, colour));
}

void DeckFixture::Piece(const std::string& name, int w, int h, uint16_t colour) const {
  std::vector<uint16_t> px(size_t(w) * h, colour);
  px[0] = kKey;
  PictureOf(name, w, h, px);
}

void DeckFixture::Deck(int number, uint16_t base, const char* script, bool translucency) const {
  Picture(DeckFolder(number, "cardbase.tga"), kBaseW, kBaseH, base);
  std::vector<uint16_t> back(size_t(kBaseW) * kBaseH), tran(size_t(kBaseW) * kBaseH, kOpaque);
  for (int y = 0; y < kBaseH; ++y)
    for (int x = 0; x < kBaseW; ++x) {
      back[size_t(y) * kBaseW + x] = x < kBaseW / 2 ? 0x001F : 0x7C00;
      if (x == 0) tran[size_t(y) * kBaseW + x] = 0;
    }
  PictureOf(DeckFolder(number, "cardback.tga"), kBaseW, kBaseH, back);
  Picture(DeckFolder(number, "cardalfa.tga"), kBaseW, kBaseH, kOpaque);
  if (translucency) PictureOf(DeckFolder(number, "cardtran.tga"), kBaseW, kBaseH, tran);
  if (script) folder.WriteText(DeckFolder(number, "deck.txt"), script);
}

void DeckFixture::Fonts() const {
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
  LoadFont(0, "data\\fonts\\font1.tga");
  LoadFont(1, "data\\fonts\\font2.tga");
}
