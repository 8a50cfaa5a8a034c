// Font and text tests: lookup table, box scan and baseline, control bytes, measuring, colour, shadow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "support/image_fixtures.h"
#include "support/temp_data.h"

namespace {

constexpr uint16_t RGB(int r, int g, int b) { return uint16_t((r << 10) | (g << 5) | b); }

// Glyph widths that tell glyphs apart by the width DrawText returns: A 7, B 6, space 3, "?" 5, others 4.
std::vector<int> TellingWidths(int a = 7) {
  std::vector<int> w = UniformGlyphWidths(4);
  w[0] = a;
  w[1] = 6;
  w[84] = 3;
  w[93] = 5;
  return w;
}

class Text : public TempDataTest {
 protected:
  std::vector<uint16_t> frame;
  void SetUp() override {
    TempDataTest::SetUp();
    frame.assign(200 * 100, RGB(8, 8, 8));
    Screen = {frame.data(), frame.data(), 200, 100};
    LoadFontLookup();
  }
  void TearDown() override {
    FreeFonts();
    TempDataTest::TearDown();
  }
  FontImage LoadTestFont(int slot, FontImageSpec spec) {
    FontImage img = MakeFontImage(spec);
    std::string name = "data\\fonts\\font" + std::to_string(slot + 1) + ".tga";
    WriteFixtureFile(Root(), name, MakeTga16(img.width, img.height, img.pixels));
    LoadFont(slot, name.c_str());
    return img;
  }
  // Font 0 with TellingWidths(), font 2 the same but for an "A" 9 wide.
  void LoadTellingFonts() {
    FontImageSpec spec;
    spec.glyphWidths = TellingWidths();
    LoadTestFont(0, spec);
    spec.glyphWidths = TellingWidths(9);
    LoadTestFont(2, spec);
  }
  uint16_t At(int x, int y) const { return frame[size_t(y) * 200 + x]; }
  void Plain(int font = 0) {
    SetFont(font, 256, 256, 256);
    SetTextBlend(0);
    SetTextShadow(0, 0, 0);
  }
};

TEST_F(Text, DefaultLookupMapsCharactersToGlyphs) {
  ASSERT_EQ(FontLookup.count, 104);
  struct Case { int code, glyph; };
  const Case cases[] = {{'A', 0}, {'Z', 25}, {'a', 26}, {'z', 51}, {'0', 52}, {'9', 61}, {'.', 62}, {'"', 65},
                        {'[', 68}, {'_', 73}, {'(', 74}, {'@', 77}, {'*', 81}, {'`', 82}, {'~', 83}, {' ', 84},
                        {'^', 88}, {'{', 89}, {'=', 91}, {'+', 92}, {'?', 93}, {'|', 91}, {127, 84}, {135, 84}};
  for (const Case& c : cases) EXPECT_EQ(FontLookup.entries[c.code - 32], c.glyph) << char(c.code);
}

TEST_F(Text, LookupFileReplacesTheDefault) {
  const Bytes table = {2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  WriteFixtureFile(Root(), "data\\fonts\\fontlook.bin", table);
  LoadFontLookup();
  ASSERT_EQ(FontLookup.count, 3);
  EXPECT_EQ(FontLookup.entries[0], -1);  // glyph 2 lies past what a 3-entry glyph table holds
  EXPECT_EQ(FontLookup.entries[2], 1);
  FontImageSpec spec;
  spec.glyphWidths = {5, 6, 7};
  LoadTestFont(0, spec);
  Plain();
  // "!" is glyph 0; "?" lies outside a 3-entry table and draws nothing but the gap.
  EXPECT_EQ(MeasureText("!\"?"), 6 + 7 + 1);
}

TEST_F(Text, LookupEntriesPastTheGlyphsDrawNothing) {
  // Codes 32.. map to: huge, most negative, glyph 1, the first number past the table (count - 1), -5.
  const int32_t entries[] = {0x7FFFFFFF, INT32_MIN, 1, 4, -5};
  Bytes table;
  for (int32_t e : entries)
    for (int k = 0; k < 4; k++) table.push_back(uint8_t(uint32_t(e) >> (8 * k)));
  WriteFixtureFile(Root(), "data\\fonts\\fontlook.bin", table);
  LoadFontLookup();
  ASSERT_EQ(FontLookup.count, 5);
  const int32_t kept[] = {-1, -1, 1, -1, -1};
  for (int i = 0; i < 5; i++) EXPECT_EQ(FontLookup.entries[i], kept[i]) << i;
  FontImageSpec spec;
  spec.glyphWidths = {5, 6, 7};
  LoadTestFont(0, spec);
  Plain();
  // Only the double quote (glyph 1, 6 wide) has ink; each other code is an empty box and the gap.
  EXPECT_EQ(MeasureText(" !\"#$"), 1 + 1 + 7 + 1 + 1);
  EXPECT_EQ(DrawText(" !\"#$", 10, 20), MeasureText(" !\"#$"));
}

TEST_F(Text, BoxScanFindsGlyphsAndBaseline) {
  struct Case { int baseline, firstColumn, expected; };
  const Case cases[] = {{6, 1, 6}, {2, 1, 2}, {8, 1, 8}, {0, 1, 8}, {6, 0, 8}};
  for (const Case& c : cases) {
    FontImageSpec spec;
    spec.glyphWidths = TellingWidths();
    spec.baseline = c.baseline;
    spec.firstColumn = c.firstColumn;
    FontImage img = LoadTestFont(0, spec);
    const GlyphEntry* g = Fonts[0].glyphs;
    EXPECT_EQ(g[0].x, 8);
    EXPECT_EQ(g[0].y, img.width);
    EXPECT_EQ(g[0].width, c.expected) << c.baseline << " " << c.firstColumn;
    for (int k : {0, 1, 16, 84, 93}) {
      EXPECT_EQ(g[k + 1].x, img.boxes[k].x) << k;
      EXPECT_EQ(g[k + 1].y, img.boxes[k].y) << k;
      EXPECT_EQ(g[k + 1].width, img.boxes[k].width) << k;
      EXPECT_EQ(g[k + 1].height, 8);
    }
    EXPECT_EQ(g[95].width, 0);  // entries past the last glyph stay zero
    EXPECT_EQ(Fonts[0].image.pixels[size_t(img.boxes[0].y) * img.width + img.boxes[0].x], spec.boxColour)
        << "pixels reloaded intact";
  }
}

TEST_F(Text, MeasuresLinesAndSkipsCodes) {
  LoadTellingFonts();
  struct Case { std::string text; int width; };
  const Case cases[] = {
      {"", 0},
      {"AB", 15},
      {"AB\nA", 15},
      {"A\nAB", 15},
      {"A\x7f" "AB", 15},
      {"A\rB", 8},
      {"A\x01" "B", 8},
      {"~0041", 8},
      {"~0:00", 6},  // code 0x0A00 is beyond the table: "?"
      {std::string("\xa0XAB"), 15},
      {std::string("\xaa\x05\x05" "AB"), 15},
      {std::string("\xb4" "AB"), 15},
      {std::string("A\x82\xff\x00\x00" "A", 7), 8 + 10},
      {"~00", 0},  // a "~" code cut short ends the text
  };
  for (const Case& c : cases) {
    SetFont(0, 255, 255, 255);
    EXPECT_EQ(MeasureText(c.text.c_str()), c.width) << c.text;
  }
}

TEST_F(Text, DrawTextReturnsLastLineAndFollowsControlBytes) {
  LoadTellingFonts();
  struct Case { std::string text; int drawn, clipped; };
  const Case cases[] = {
      {"A", 8, 8},
      {" ", 4, 4},
      {"~0041", 8, 8},
      {"~0:00", 6, 6},
      {"A\rA", 16, 8},
      {"AB\nA", 8, 8},
      {std::string("\xa5" "A"), 8, 8},
      {std::string("\xab\x01\x01" "A"), 8, 8 + 5 * 2},  // clipped text skips the code byte only: "\x01" ends it
      {std::string("\xff" "A"), 8, 8},
  };
  for (const Case& c : cases) {
    Plain();
    EXPECT_EQ(DrawText(c.text.c_str(), 10, 20), c.drawn) << c.text;
    Plain();
    SetClipRect(0, 0, 200, 100);
    int clippedWidth = DrawTextClipped(c.text.c_str(), 10, 20);
    if (c.text[0] == '\xab')
      EXPECT_EQ(clippedWidth, 0) << "byte 1 ends clipped text";
    else
      EXPECT_EQ(clippedWidth, c.clipped) << c.text;
  }
  // A font switch changes font and colour and they stay current.
  Plain();
  std::string text("\x82\xff\x00\x00" "A", 5);
  EXPECT_EQ(DrawText(text.c_str(), 10, 60), 10);
  TextStateRecord s = GetTextState();
  EXPECT_EQ(s.font, 2);
  EXPECT_EQ(s.red, 255);
  EXPECT_EQ(s.green, 0);
  EXPECT_EQ(s.blue, 0);
  EXPECT_EQ(At(11, 60 - 6 + 1), RGB(30, 0, 0));  // white ink, blend off, red 255
  // Shadow and blend codes stay in the state.
  DrawText("\xab\x02\x03\xb4", 0, 0);
  s = GetTextState();
  EXPECT_EQ(s.shadow, 1);
  EXPECT_EQ(s.shadowDx, 2);
  EXPECT_EQ(s.shadowDy, 3);
  EXPECT_EQ(s.blend, 0);
  SetFont(7, 1, 2, 3);  // never loaded: nothing changes
  EXPECT_EQ(GetTextState().font, 2);
  EXPECT_EQ(GetTextState().red, 255);
}

TEST_F(Text, BaselineAndNewLinePlaceBoxes) {
  FontImageSpec spec;
  spec.glyphWidths = TellingWidths();
  spec.lineHeight = 12;
  spec.baseline = 10;
  LoadTestFont(0, spec);
  Plain();
  DrawText("A\nA", 20, 50);
  // Ink runs down column 1 of the box from box row 1 to row 10; the box top is at y - 10 = 40.
  EXPECT_EQ(At(21, 40), RGB(8, 8, 8));
  EXPECT_EQ(At(21, 41), 0x7FFF);
  EXPECT_EQ(At(21, 50), 0x7FFF);
  EXPECT_EQ(At(21, 51), RGB(8, 8, 8));
  EXPECT_EQ(At(21, 53), 0x7FFF);  // second line: box top at 52
  EXPECT_EQ(At(20, 45), RGB(8, 8, 8)) << "box colour is transparent";
}

TEST_F(Text, GlyphColourRules) {
  FontImageSpec spec;
  spec.glyphWidths = TellingWidths();
  spec.ink = RGB(31, 0, 16);
  LoadTestFont(0, spec);
  struct Case { int mr, mg, mb, blend; uint16_t background, expected; };
  const Case cases[] = {
      {256, 256, 256, 0, 0x7FFF, 0x0000},                  // white under plain multipliers turns black
      {256, 256, 256, 0, RGB(1, 1, 1), RGB(31, 0, 16)},    // otherwise copied unchanged
      {256, 256, 256, 1, 0x7FFF, 0x0000},
      {128, 256, 256, 0, RGB(1, 1, 1), RGB(15, 0, 16)},
      {255, 255, 255, 1, RGB(16, 31, 8), RGB(31, 30, 19)},
      {255, 255, 255, 0, 0x7FFF, RGB(30, 0, 15)},
  };
  for (const Case& c : cases) {
    std::fill(frame.begin(), frame.end(), c.background);
    SetFont(0, c.mr, c.mg, c.mb);
    SetTextBlend(c.blend);
    SetTextShadow(0, 0, 0);
    DrawText("A", 10, 20);
    EXPECT_EQ(At(11, 20 - 6 + 1), c.expected) << c.mr << " " << c.blend;
  }
}

TEST_F(Text, ShadowIsDrawnJustBeforeEachGlyph) {
  FontImageSpec spec;
  spec.glyphWidths = TellingWidths();
  FontImage img = MakeFontImage(spec);
  const GlyphBox& a = img.boxes[0];
  img.pixels[size_t(a.y + 2) * img.width + a.x + 2] = spec.ink;  // diagonal neighbour of the stroke
  WriteFixtureFile(Root(), "data\\fonts\\font1.tga", MakeTga16(img.width, img.height, img.pixels));
  LoadFont(0, "data\\fonts\\font1.tga");
  const uint16_t bg = RGB(20, 12, 8), quarter = RGB(5, 3, 2);

  std::fill(frame.begin(), frame.end(), bg);
  SetFont(0, 256, 256, 256);
  SetTextBlend(0);
  SetTextShadow(1, 1, 1);
  DrawText("A", 10, 20);  // box top at 14, stroke at column 11 rows 15..20, extra ink at (12, 16)
  EXPECT_EQ(At(12, 17), quarter);           // below-right of the stroke
  EXPECT_EQ(At(12, 16), spec.ink);          // the glyph's own ink covers its shadow
  EXPECT_EQ(At(13, 17), quarter);           // below-right of the extra ink
  EXPECT_EQ(At(12, 21), quarter);
  EXPECT_EQ(At(11, 15), spec.ink);

  // The second glyph's shadow, thrown 8 pixels left, darkens the first glyph's ink.
  std::fill(frame.begin(), frame.end(), bg);
  SetTextShadow(1, -8, 0);
  DrawText("AA", 10, 20);
  EXPECT_EQ(At(11, 15), uint16_t((spec.ink >> 2) & 0x1CE7));
  EXPECT_EQ(At(19, 15), spec.ink);
  EXPECT_EQ(At(3, 15), quarter);
}

// A line is drawn in one pass per row; its pixels are those of drawing it one glyph at a time.
TEST_F(Text, ALineDrawsTheSamePixelsAsItsGlyphsOneByOne) {
  FontImageSpec spec;
  spec.glyphWidths = TellingWidths();
  LoadTestFont(0, spec);
  const struct { const char* what; int shadow, dx, dy, blend, red; int x, y; } cases[] = {
      {"plain", 0, 0, 0, 0, 256, 10, 30},
      {"shadow below right", 1, 2, 1, 0, 256, 10, 30},
      {"shadow one left, one up", 1, -1, -1, 0, 256, 10, 30},
      {"blended and tinted", 1, 1, 1, 1, 180, 10, 30},
      {"cut by the left and top edges", 1, 1, 1, 0, 256, -9, 3},
      {"cut by the right edge", 1, 1, 1, 1, 256, 170, 30},
  };
  const char* line = "AB?x AAB Bq";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto setUp = [&] {
      for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint16_t(i * 37 % 0x7FFF);
      SetFont(0, c.red, 256, 256);
      SetTextBlend(c.blend);
      SetTextShadow(c.shadow, c.dx, c.dy);
    };
    setUp();
    DrawText(line, c.x, c.y);
    const std::vector<uint16_t> whole = frame;
    setUp();
    int x = c.x;
    for (const char* p = line; *p; ++p) {
      const char one[2] = {*p, 0};
      x += DrawText(one, x, c.y);
    }
    EXPECT_EQ(whole, frame);
  }
}

TEST_F(Text, ClippedTextStaysInsideClipRect) {
  FontImageSpec spec;
  spec.glyphWidths = TellingWidths();
  LoadTestFont(0, spec);
  Plain();
  SetClipRect(0, 0, 200, 17);
  DrawTextClipped("A", 10, 20);  // stroke rows 15..20
  EXPECT_EQ(At(11, 16), 0x7FFF);
  EXPECT_EQ(At(11, 17), RGB(8, 8, 8));
  // Text running off the Screen edges writes nothing outside.
  DrawText("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 190, 3);
  DrawText("A\nA\nA\nA", -3, 99);
}

using TextDeathTest = Text;

TEST_F(TextDeathTest, FontWithoutBoxesIsFatal) {
  WriteFixtureFile(Root(), "data\\fonts\\blank.tga", MakeTga16(4, 4, std::vector<uint16_t>(16, 5)));
  EXPECT_EXIT(LoadFont(0, "data\\fonts\\blank.tga"), ::testing::ExitedWithCode(1),
              "Bad Font File data.fonts.blank\\.tga: no glyph boxes");
  EXPECT_EXIT(LoadFont(0, "data\\fonts\\none.tga"), ::testing::ExitedWithCode(1), "Bad Targa Filename");
}

}  // namespace
