// Fuzz target for deck face composition: bytes 0 to 9 give the sizes of the card base, a piece, the
// back, the outline mask and the translucency mask (width then height; a translucency width of 0
// leaves that file out), the rest the pixels; the deck is loaded and cards drawn face up and down.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/cards.h"
#include "fuzz_support.h"
#include "gfx/blitters.h"
#include "gfx/text.h"

using namespace fuzzsupport;

namespace {

void WritePicture(const char* path, int w, int h, const uint8_t* px, size_t pxSize, size_t start) {
  std::vector<uint16_t> pixels(size_t(w) * size_t(h));
  for (size_t i = 0; i < pixels.size(); i++)
    pixels[i] = pxSize ? uint16_t(px[(start + 2 * i) % pxSize] | px[(start + 2 * i + 1) % pxSize] << 8) : 0;
  Bytes tga = MakeTga16(w, h, pixels);
  WriteFile(path, tga.data(), tga.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  MaybeWriteSeeds({Bytes{20, 28, 6, 8, 20, 28, 20, 28, 20, 28, 0, 0, 0xFF, 0x7F, 0x1F, 0, 0xE0, 0x03},
                   Bytes{1, 1, 90, 2, 3, 60, 40, 1, 0, 0, 0x34, 0x12},
                   Bytes{30, 40, 1, 1, 10, 10, 50, 50, 5, 90, 7}});
  EnterTempData();
  std::filesystem::create_directories("data/fonts");
  std::filesystem::create_directories("data/decks/deck01/pips");
  std::filesystem::create_directories("data/decks/deck01/court");
  FontImageSpec spec;
  spec.glyphWidths = UniformGlyphWidths(3);
  FontImage font = MakeFontImage(spec);
  Bytes tga = MakeTga16(font.width, font.height, font.pixels);
  WriteFile("data/fonts/font1.tga", tga.data(), tga.size());
  LoadFontLookup();
  LoadFont(0, "data\\fonts\\font1.tga");
  LoadFont(1, "data\\fonts\\font1.tga");
  // Card 0 all pieces, card 1 text pieces and blanks, the rest of the built-in layout.
  const std::string script =
      "\"data\\decks\\deck01\\pips\"\n\"data\\decks\\deck01\\court\"\n\"pc\"\n\"pc\"\n\"pc\"\n\"pc\"\n\"pc\"\n"
      "\"A_x\"\n\" \"\n\"pc\"\n\"10_\"\n\"~~~~\"\n";
  WriteFile("data/decks/deck01/deck.txt", reinterpret_cast<const uint8_t*>(script.data()), script.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  auto side = [&](int k) { return 1 + data[k] % 96; };
  const uint8_t* px = data + 10;
  const size_t pxSize = size - 10;
  WritePicture("data/decks/deck01/cardbase.tga", side(0), side(1), px, pxSize, 0);
  WritePicture("data/decks/deck01/pips/pc.tga", side(2), side(3), px, pxSize, 1);
  WritePicture("data/decks/deck01/court/pc.tga", side(3), side(2), px, pxSize, 2);
  WritePicture("data/decks/deck01/cardback.tga", side(4), side(5), px, pxSize, 3);
  WritePicture("data/decks/deck01/cardalfa.tga", side(6), side(7), px, pxSize, 4);
  if (data[8] % 4 == 0) RemoveFile("data/decks/deck01/cardtran.tga");
  else WritePicture("data/decks/deck01/cardtran.tga", side(8), side(9), px, pxSize, 5);
  LoadDeck(1);
  SetClipRect(0, 0, 64, 48);
  const int x = int(data[0] % 80) - 8, y = int(data[1] % 64) - 8;
  for (Card card : {Card(0), Card(1), Card(13), Card(52), Card(53), Card(0 | CardFaceDown)}) {
    DrawCard(card, x, y, -1, 0);
    DrawCard(card, x - 3, y + 2, 2, 3);
    DrawCard(card, 60 - x, 40 - y, 0, -2);
  }
  ReleaseDeck();
  return 0;
}
