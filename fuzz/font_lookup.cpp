// Fuzz target for the character lookup file: byte 0 is a text length L, then L bytes of text, then the
// file; the table is installed, a font loaded over it and every code drawn, clipped and measured.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "gfx/blitters.h"
#include "gfx/text.h"

using namespace fuzzsupport;

namespace {

Bytes Entries(std::initializer_list<int32_t> glyphs) {
  Bytes b;
  for (int32_t g : glyphs)
    for (int k = 0; k < 4; k++) b.push_back(uint8_t(uint32_t(g) >> (8 * k)));
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Bytes text = {5, 'A', 'b', ' ', '~', '!'};
  Bytes hostile = Entries({0x7FFFFFFF, 0, 1, -1, INT32_MIN, 2, 93, 94, 95});
  Bytes ordinary;
  for (int i = 0; i < 104; i++) {
    Bytes e = Entries({i < 94 ? i : 84});
    ordinary.insert(ordinary.end(), e.begin(), e.end());
  }
  Bytes seed1 = text, seed2 = text;
  seed1.insert(seed1.end(), hostile.begin(), hostile.end());
  seed2.insert(seed2.end(), ordinary.begin(), ordinary.end());
  MaybeWriteSeeds({seed1, seed2, Bytes{0, 1, 2, 3}});
  EnterTempData();
  FontImageSpec spec;
  spec.glyphWidths = UniformGlyphWidths(3);
  FontImage font = MakeFontImage(spec);
  Bytes tga = MakeTga16(font.width, font.height, font.pixels);
  std::filesystem::create_directories("data/fonts");
  WriteFile("data/fonts/font1.tga", tga.data(), tga.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size < 1 + size_t(data[0])) return 0;
  const size_t textLength = data[0];
  const uint8_t* table = data + 1 + textLength;
  const size_t tableSize = size - 1 - textLength;
  // One entry leaves a font's glyph table no room for a glyph: every font load is fatal then.
  if (tableSize > 4 * size_t(kMaxLookupEntries) || (tableSize >= 4 && tableSize < 8)) return 0;
  if (tableSize) WriteFile("data/fonts/fontlook.bin", table, tableSize);
  else RemoveFile("data/fonts/fontlook.bin");
  LoadFontLookup();
  LoadFont(0, "data\\fonts\\font1.tga");
  // Every plain code, "~" codes in and past the table, and the fuzzed text; zero padding after it.
  std::string text;
  for (int c = 32; c < 126; c++) text.push_back(char(c));
  text += "\n~0000~0031~0126~9999~6553";
  text.append(reinterpret_cast<const char*>(data + 1), textLength);
  text.append(size_t(kTextCodePadding) + 1, '\0');
  SetFont(0, 255, 255, 255);
  SetTextBlend(int(textLength & 1));
  SetTextShadow(1, 1, 1);
  SetClipRect(3, 3, 60, 44);
  DrawText(text.c_str(), 1, 10);
  SetFont(0, 256, 256, 256);
  DrawTextClipped(text.c_str(), -5, 30);
  MeasureText(text.c_str());
  return 0;
}
