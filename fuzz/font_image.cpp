// Fuzz target for font images: byte 0 is a text length L, then L bytes of text, then a TGA file;
// fonts whose picture loads and scans are loaded through LoadFont and the text drawn and measured.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "gfx/blitters.h"
#include "gfx/text.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FontImageSpec spec;
  spec.glyphWidths = UniformGlyphWidths(3);
  FontImage font = MakeFontImage(spec);
  const char text[] = "Ab~0041\n\x82\xff\x01\x02" "Z\xab\x01\x01q\xb4.";
  Bytes seed{uint8_t(sizeof text - 1)};
  seed.insert(seed.end(), text, text + sizeof text - 1);
  Bytes tga = MakeTga16(font.width, font.height, font.pixels);
  seed.insert(seed.end(), tga.begin(), tga.end());
  spec.glyphWidths = {2, 5, 1};
  spec.baseline = 0;
  FontImage small = MakeFontImage(spec);
  Bytes seed2{3, 'A', 'B', 'C'};
  tga = MakeTga16(small.width, small.height, small.pixels);
  seed2.insert(seed2.end(), tga.begin(), tga.end());
  MaybeWriteSeeds({seed, seed2});
  EnterTempData();
  LoadFontLookup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t textLength = data[0];
  if (size < 1 + textLength) return 0;
  const uint8_t* file = data + 1 + textLength;
  size_t fileSize = size - 1 - textLength;
  ImageFileCheck check = CheckImageBytes(file, fileSize, 0);
  if (check.status != kImageLoadable) return 0;  // fatal or null in LoadFont
  int w = 0, h = 0;
  uint16_t* pixels = DecodeImageBytes(file, fileSize, 0, &w, &h);
  std::vector<GlyphEntry> table(size_t(FontLookup.count), GlyphEntry{0, 0, 0, 0});
  int usable = ScanFontBoxes(pixels, w, h, table.data(), FontLookup.count, nullptr);
  FreeBlock(&pixels);
  if (!usable) return 0;  // fatal in LoadFont
  RemoveFile("data/f.tgc");
  WriteFile("data/f.tga", file, fileSize);
  LoadFont(1, "data\\f.tga");
  // Argument bytes of an inline code must be present: the text is followed by four zero bytes.
  std::vector<char> text(textLength + 5, 0);
  std::memcpy(text.data(), data + 1, textLength);
  SetFont(1, 255, 200, 256);
  SetTextBlend(textLength & 1);
  SetTextShadow(1, int(textLength % 5) - 2, 1);
  SetClipRect(5, 5, 40, 30);
  DrawText(text.data(), 2, 10);
  SetFont(1, 256, 256, 256);
  DrawTextClipped(text.data(), -3, 40);
  MeasureText(text.data());
  return 0;
}
