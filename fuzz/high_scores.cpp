// Fuzz target for high score files: any bytes load into the table, whose sound entries round-trip
// through the file image, and every table's rows draw on a panel placed partly off the frame.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "games/high_scores.h"
#include "gfx/text.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Bytes full(kHighScoreFileSize, 0);
  for (size_t i = 0; i < full.size(); i += 20) {
    full[i] = 'A';
    full[i + 4] = 0x85;  // a font switch as a stored initial
    full[i + 8] = '~';   // an inline glyph code
    full[i + 12] = static_cast<uint8_t>(i);
  }
  MaybeWriteSeeds({full, Bytes(37, 0x5A), Bytes(2600, 0xFF)});
  EnterTempData();
  FontImageSpec spec;
  spec.glyphWidths = UniformGlyphWidths(3);
  const FontImage font = MakeFontImage(spec);
  WriteFixtureFile(".", "data\\f.tga", MakeTga16(font.width, font.height, font.pixels));
  LoadFontLookup();
  for (int slot = 0; slot < 8; ++slot) LoadFont(slot, "data\\f.tga");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(HighScoreTable, 0, sizeof HighScoreTable);
  WriteFile("data/hscore.zbx", data, size);
  LoadHighScores();

  // Every entry round-trips when its check matches and loads as all zero when it does not.
  uint8_t image[kHighScoreFileSize], file[kHighScoreFileSize] = {};
  EncodeHighScores(image);
  std::memcpy(file, data, size < kHighScoreFileSize ? size : kHighScoreFileSize);
  for (size_t at = 0; at < kHighScoreFileSize; at += 20) {
    int32_t f[5];
    for (int k = 0; k < 5; ++k)
      f[k] = static_cast<int32_t>(file[at + 4 * k] | file[at + 4 * k + 1] << 8 | file[at + 4 * k + 2] << 16 |
                                  uint32_t(file[at + 4 * k + 3]) << 24);
    const bool sound = f[4] == HighScoreCheck(HighScoreEntry{f[0], f[1], f[2], f[3], f[4]});
    static const uint8_t kEmpty[20] = {};
    if (std::memcmp(image + at, sound ? file + at : kEmpty, 20) != 0) __builtin_trap();
  }

  const int score = size >= 4 ? static_cast<int>(data[0] | data[1] << 8 | data[2] << 16 | uint32_t(data[3]) << 24) : 1;
  const int left = size >= 5 ? static_cast<int8_t>(data[4]) - 40 : -40;
  const int top = size >= 6 ? static_cast<int8_t>(data[5]) * 4 - 400 : -400;
  for (int t = -1; t <= 10; ++t) {
    const int place = PlaceHighScore(t, score);
    if (place < -1 || place > 9) __builtin_trap();
    SetFont(1, 240, 240, 240);
    DrawHighScoreRows(t, place, "AZQ", score, left, top);
  }
  return 0;
}
