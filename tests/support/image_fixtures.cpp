// Test fixtures made by code: TGA and TGC files, sprite sets (plain, compressed, paletted) and font images.
#include "image_fixtures.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace {

// Builds picture files, sprite sets and font images in memory from pixel values that tests supply.
// The small writers append little-endian words to a growing byte buffer, and the makers on top of
// them add headers, rows, runs or palettes and return the result by value, sharing no state. Pixel
// vectors must hold width x height values, top row first. WriteFixtureFile is the separate last
// step that puts such bytes on disk.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v);
  Put16(b, v >> 16);
}
// Overwrites four bytes that must already exist in b; the set makers use it to fill in offsets
// they reserved as zeros.
void Set32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// The bytes left zero declare no ID field and no colour map, so pixel data starts right at byte
// 18. A width of 300 is stored as 0x2C, 0x01.
Bytes TgaHeader(int w, int h, uint8_t type, uint8_t depth, bool topDown) {
  Bytes b(18, 0);
  b[2] = type;
  b[12] = uint8_t(w);
  b[13] = uint8_t(w >> 8);
  b[14] = uint8_t(h);
  b[15] = uint8_t(h >> 8);
  b[16] = depth;
  b[17] = topDown ? 0x20 : 0x00;
  return b;
}

// Row `stored` of the file holds picture row `stored` (top-down) or height - 1 - stored (bottom-up).
int PictureRow(int stored, int h, bool topDown) { return topDown ? stored : h - 1 - stored; }

}  // namespace

Bytes MakeTga16(int w, int h, const std::vector<uint16_t>& pixels, bool topDown, uint8_t imageType) {
  // imageType reaches only the header: the pixels below are written raw even for type 10.
  Bytes b = TgaHeader(w, h, imageType, 16, topDown);
  for (int r = 0; r < h; r++) {
    int row = PictureRow(r, h, topDown);
    for (int c = 0; c < w; c++) Put16(b, pixels[size_t(row) * w + c]);
  }
  return b;
}

Bytes MakeTga24(int w, int h, const std::vector<uint32_t>& rgb, bool topDown, bool rle) {
  Bytes b = TgaHeader(w, h, rle ? 10 : 2, 24, topDown);
  // Pixels are first laid out in file order, so packets follow the stored rows and a run may
  // continue from one row into the next.
  std::vector<uint32_t> stored;
  for (int r = 0; r < h; r++) {
    int row = PictureRow(r, h, topDown);
    for (int c = 0; c < w; c++) stored.push_back(rgb[size_t(row) * w + c]);
  }
  auto putPixel = [&](uint32_t v) {
    b.push_back(uint8_t(v));        // blue
    b.push_back(uint8_t(v >> 8));   // green
    b.push_back(uint8_t(v >> 16));  // red
  };
  if (!rle) {
    for (uint32_t v : stored) putPixel(v);
    return b;
  }
  size_t i = 0;
  while (i < stored.size()) {
    size_t run = 1;
    while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i]) run++;
    if (run >= 2) {
      // The low seven bits hold the length minus one, hence the limit of 128. Five equal pixels
      // give 0x84 and one colour.
      b.push_back(uint8_t(0x80 | (run - 1)));
      putPixel(stored[i]);
      i += run;
      continue;
    }
    // A raw packet stops before a pixel that equals its successor, leaving that pair to a run
    // packet. A B C C becomes 0x01 A B, then 0x81 C.
    size_t raw = 1;
    while (i + raw < stored.size() && raw < 128 &&
           !(i + raw + 1 < stored.size() && stored[i + raw] == stored[i + raw + 1]))
      raw++;
    b.push_back(uint8_t(raw - 1));
    for (size_t k = 0; k < raw; k++) putPixel(stored[i + k]);
    i += raw;
  }
  return b;
}

// 7 7 7 5 6 becomes 3, 7, 0x8002, 5, 6, 0xFFFF. Repeat counts stop at 32767 to keep bit 15 clear,
// since that bit marks a literal run.
std::vector<uint16_t> EncodeWordRuns(const std::vector<uint16_t>& px, bool terminate) {
  std::vector<uint16_t> out;
  size_t i = 0;
  while (i < px.size()) {
    size_t run = 1;
    while (i + run < px.size() && run < 32767 && px[i + run] == px[i]) run++;
    if (run >= 3) {
      out.push_back(uint16_t(run));
      out.push_back(px[i]);
      i += run;
      continue;
    }
    // Ends up at least 1, because a triple starting at i was already taken as a repeat run, so the
    // outer loop advances.
    size_t lit = 0;
    // With at most 32766 literals the header is at most 0xFFFE and cannot be mistaken for the
    // 0xFFFF end mark.
    while (i + lit < px.size() && lit < 32766) {
      size_t j = i + lit;
      if (j + 2 < px.size() && px[j] == px[j + 1] && px[j] == px[j + 2]) break;
      lit++;
    }
    out.push_back(uint16_t(0x8000 | lit));
    out.insert(out.end(), px.begin() + long(i), px.begin() + long(i + lit));
    i += lit;
  }
  if (terminate) out.push_back(0xFFFF);
  return out;
}

Bytes MakeTgc(int w, int h, const std::vector<uint16_t>& pixels) {
  Bytes b;
  Put16(b, uint32_t(w));
  Put16(b, uint32_t(h));
  for (uint16_t v : EncodeWordRuns(pixels)) Put16(b, v);
  return b;
}

// The top-left pixel gets first. alpha stays empty, so fill it before passing the frame to
// MakePalettedSet with alpha.
FixtureFrame SolidFrame(int w, int h, uint16_t first, uint16_t second) {
  FixtureFrame f;
  f.width = w;
  f.height = h;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) f.pixels.push_back(((x + y) & 1) ? second : first);
  return f;
}

Bytes MakeSpriteSet(const std::vector<FixtureFrame>& frames, bool compressed) {
  Bytes b;
  Put32(b, uint32_t(frames.size()) | (compressed ? 0x80000000u : 0));
  // Reserves one offset slot per frame, because a compressed frame's size is known only after
  // encoding.
  for (size_t i = 0; i < frames.size(); i++) Put32(b, 0);
  for (size_t i = 0; i < frames.size(); i++) {
    const FixtureFrame& f = frames[i];
    // Offsets count from the start of the set. Two plain 2 x 2 frames start at bytes 12 and 28.
    Set32(b, 4 + 4 * i, uint32_t(b.size()));
    Put32(b, uint32_t(f.width));
    Put32(b, uint32_t(f.height));
    if (compressed) {
      for (uint16_t v : EncodeWordRuns(f.pixels)) Put16(b, v);
    } else {
      for (uint16_t v : f.pixels) Put16(b, v);
    }
  }
  return b;
}

Bytes MakePalettedSet(const std::vector<FixtureFrame>& frames, bool withAlpha) {
  Bytes b;
  Put32(b, uint32_t(frames.size()) | 0x40000000u);
  for (size_t i = 0; i < frames.size(); i++) Put32(b, 0);
  for (size_t i = 0; i < frames.size(); i++) {
    const FixtureFrame& f = frames[i];
    Set32(b, 4 + 4 * i, uint32_t(b.size()));
    Put32(b, uint32_t(f.width));
    Put32(b, uint32_t(f.height));
    // Sorted distinct colours let lower_bound find each pixel's index: pixels 9 4 9 give palette 4
    // 9 and indexes 1 0 1.
    std::vector<uint16_t> palette = f.pixels;
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    // With at most 255 colours the highest index is 254, so every index fits a byte and 255 stays
    // unused.
    if (palette.size() > 255) throw std::runtime_error("MakePalettedSet: more than 255 colours");
    Put16(b, uint32_t(palette.size()));
    for (uint16_t c : palette) Put16(b, c);
    for (uint16_t v : f.pixels)
      b.push_back(uint8_t(std::lower_bound(palette.begin(), palette.end(), v) - palette.begin()));
    if (withAlpha) {
      if (f.alpha.size() != f.pixels.size()) throw std::runtime_error("MakePalettedSet: alpha plane size");
      b.insert(b.end(), f.alpha.begin(), f.alpha.end());
    }
  }
  return b;
}

Bytes OverlappingTwinWithTail() {
  Bytes b(195, 0);
  const std::pair<int, uint8_t> set[] = {
      {0, 0x02},   {3, 0x40},   {4, 0x0c},   {8, 0x26},   {12, 0x08},  {16, 0x07},  {20, 0x0a},  {22, 0x38},
      {23, 0x12},  {24, 0xff},  {25, 0x7f},  {27, 0x01},  {29, 0x01},  {31, 0x01},  {33, 0x05},  {34, 0x1f},
      {35, 0x10},  {36, 0xff},  {37, 0x7f},  {38, 0x21},  {42, 0x02},  {46, 0x02},  {173, 0x04}, {194, 0x95}};
  // Bytes not listed in the table stay zero.
  for (const auto& [at, value] : set) b[size_t(at)] = value;
  return b;
}

FontImage MakeFontImage(const FontImageSpec& s) {
  FontImage img;
  int count = int(s.glyphWidths.size());
  // Rounds up, so 94 glyphs at 16 per row take 6 rows; boxesPerRow must not be zero.
  int rows = (count + s.boxesPerRow - 1) / s.boxesPerRow;
  // First pass: place boxes, find the image size.
  int y = 1;
  for (int r = 0; r < rows; r++) {
    int x = s.firstColumn;
    for (int k = r * s.boxesPerRow; k < std::min(count, (r + 1) * s.boxesPerRow); k++) {
      img.boxes.push_back({x, y, s.glyphWidths[k], s.lineHeight});
      x += s.glyphWidths[k] + 1;
      // x already includes the gap, so a background column remains right of the widest row.
      img.width = std::max(img.width, x);
    }
    y += s.lineHeight + 1;
  }
  img.height = y;
  img.pixels.assign(size_t(img.width) * img.height, s.background);
  auto at = [&](int px, int py) -> uint16_t& { return img.pixels[size_t(py) * img.width + px]; };
  for (const GlyphBox& g : img.boxes) {
    for (int py = g.y; py < g.y + g.height; py++)
      for (int px = g.x; px < g.x + g.width; px++) at(px, py) = s.boxColour;
    // A narrower box has no column 1 of its own; the stroke would land in the gap beside it.
    if (g.width >= 2)
      for (int py = g.y + 1; py <= g.y + g.height - 2; py++) at(g.x + 1, py) = s.ink;
  }
  // The marker sits just left of the first box, which needs a column there. Baseline 6 puts it
  // five rows below the box's top.
  if (s.baseline > 0 && s.firstColumn > 0 && !img.boxes.empty())
    at(img.boxes[0].x - 1, img.boxes[0].y + s.baseline - 1) = s.ink;
  return img;
}

std::vector<int> UniformGlyphWidths(int width, int count) { return std::vector<int>(size_t(count), width); }

std::string WriteFixtureFile(const std::string& root, const std::string& name, const Bytes& bytes) {
  std::string rel = name;
  // Backslash separates folders only on Windows; elsewhere it would become part of one long file
  // name.
  std::replace(rel.begin(), rel.end(), '\\', '/');
  std::filesystem::path path = std::filesystem::path(root) / rel;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("WriteFixtureFile: cannot write " + path.string());
  return path.string();
}
