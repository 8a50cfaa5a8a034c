// Test fixtures made by code: TGA and TGC files, sprite sets (plain, compressed, paletted) and font images.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A 16-bit TGA of w x h pixels given top row first; stored top-down (descriptor bit 5) or
// bottom-up. imageType is written as given (2 = uncompressed, 10 = run-length).
Bytes MakeTga16(int w, int h, const std::vector<uint16_t>& pixels, bool topDown = true, uint8_t imageType = 2);
// A 24-bit TGA from 0xRRGGBB colours given top row first; raw (type 2) or run-length packets (type 10).
Bytes MakeTga24(int w, int h, const std::vector<uint32_t>& rgb, bool topDown = true, bool rle = false);
// A word-run stream of the pixels: repeat runs for 3 or more equal values, literal runs otherwise,
// ended by 0xFFFF unless terminate is false.
std::vector<uint16_t> EncodeWordRuns(const std::vector<uint16_t>& pixels, bool terminate = true);
// A TGC file: width, height, then the word-run stream of the pixels (top row first).
Bytes MakeTgc(int w, int h, const std::vector<uint16_t>& pixels);

// One frame of a sprite set. pixels: w x h RGB555 values. alpha: w x h values 0 to 31 (paletted sets
// made for alpha drawing only).
struct FixtureFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> pixels;
  std::vector<uint8_t> alpha;
};
// A frame of one colour (or, when second != first, a checkerboard of the two colours).
FixtureFrame SolidFrame(int w, int h, uint16_t first, uint16_t second);
// A sprite set of plain frames, or word-run compressed frames (header bit 31).
Bytes MakeSpriteSet(const std::vector<FixtureFrame>& frames, bool compressed = false);
// A paletted (".S16") set: each frame's palette is its distinct colours in ascending order, then one
// index per pixel, then (withAlpha) each frame's alpha plane.
Bytes MakePalettedSet(const std::vector<FixtureFrame>& frames, bool withAlpha);

// A paletted twin fuzzing found (195 bytes, load kind 0): two frames whose data overlap (8 x 7 with
// 10 colours at byte 12, 33 x 2 with 2 colours at byte 38), the set ending at byte 118, then 77
// bytes it does not describe. Over all 195 bytes the two frame checks fit; over the 118 the loader
// reads they do not, so the set is refused: "frames overlap one another".
Bytes OverlappingTwinWithTail();

// A bitmap font image laid out as the font loader expects.
struct FontImageSpec {
  std::vector<int> glyphWidths;   // box width of each glyph, in glyph order
  int lineHeight = 8;             // box height
  int baseline = 6;               // marker row offset + 1 (2..lineHeight); 0 = no marker pixel
  int boxesPerRow = 16;
  int firstColumn = 1;            // column of the first box; 0 leaves no room for a marker
  uint16_t background = 0x0000;   // top-left pixel
  uint16_t boxColour = 0x7C1F;    // transparent inside boxes
  uint16_t ink = 0x7FFF;          // the glyph stroke
};
struct GlyphBox { int x, y, width, height; };
struct FontImage {
  int width = 0, height = 0;
  std::vector<uint16_t> pixels;   // top row first
  std::vector<GlyphBox> boxes;    // where each glyph's box was placed
};
// Boxes in rows of boxesPerRow with one background pixel between boxes and rows. Each box has its
// top row and left column in boxColour, and ink in column 1 from row 1 to row lineHeight - 2 (only
// boxes of width 2 or more).
FontImage MakeFontImage(const FontImageSpec& spec);
// The width list of the 94 glyphs of the default lookup table, all `width` wide.
std::vector<int> UniformGlyphWidths(int width, int count = 94);

// Writes bytes to root/name, where name is a data path with backslashes ("data\\fonts\\font1.tga");
// creates the folders. Returns the full path written.
std::string WriteFixtureFile(const std::string& root, const std::string& name, const Bytes& bytes);
