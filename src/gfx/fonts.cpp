// Fonts: the character lookup table, glyph box scanning, font slots and the text state.
#include <cstdio>
#include <cstring>

#include "gfx/text.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"

// Turns a font picture into a table of glyph boxes and keeps the current text settings. The
// character lookup comes first, from its data file or a built-in table, because its entry count
// sizes each font's glyph table. LoadFont then scans one copy of the picture for boxes, which
// wipes that copy, and loads the picture again as the slot's image. SetFont selects a loaded slot,
// and GetTextState adds that slot's line height to the copy it returns.
FontRecord Fonts[kFontSlots];
FontLookupRecord FontLookup = {nullptr, 0};
TextStateRecord TextState = {0, 255, 255, 255, 0, 1, 1, 1, 1};

namespace {

constexpr int kDefaultLookupCount = 104;

// Glyph numbers of the default table for codes 32 to 135.
void FillDefaultLookup(int32_t* t) {
  for (int i = 0; i < kDefaultLookupCount; i++) t[i] = 84;  // codes 127 to 135 (and gaps) draw a space
  for (int c = 'A'; c <= 'Z'; c++) t[c - 32] = c - 'A';
  for (int c = 'a'; c <= 'z'; c++) t[c - 32] = 26 + c - 'a';
  for (int c = '0'; c <= '9'; c++) t[c - 32] = 52 + c - '0';
  // The position in this string sets the glyph number: '.' gets 62, and the space at index 22 gets
  // 84, the filler value used above.
  const char* punctuation = ".,'\";:[]\\/-_()!@$%&*`~ #<>^{}=+?";
  for (int k = 0; punctuation[k]; k++) t[uint8_t(punctuation[k]) - 32] = 62 + k;
  t['|' - 32] = 91;
}

void FreeSlot(FontRecord& f) {
  FreeBlock(&f.image.pixels);
  FreeBlock(&f.glyphs);
  f.lineHeight = 0;
}

}  // namespace

void LoadFontLookup() {
  FreeBlock(&FontLookup.entries);
  FontLookup.count = 0;
  const char* name = "data\\fonts\\fontlook.bin";
  uint32_t size = FileSize(name);
  if (size >= 4) {
    uint32_t count = size / 4;
    if (count > uint32_t(kMaxLookupEntries)) count = kMaxLookupEntries;
    FontLookup.entries = static_cast<int32_t*>(AllocBlock(count * 4));
    uint32_t got = LoadWholeFile(name, FontLookup.entries, count * 4);
    if (got >= 4) {
      FontLookup.count = int(got / 4);
      // A glyph number the fonts' tables cannot hold (entry g + 1 of count) is "no glyph".
      for (int i = 0; i < FontLookup.count; i++) {
        int32_t& g = FontLookup.entries[i];
        // With 104 entries the largest number kept is 102, which lands on the last table entry,
        // 103.
        if (g < 0 || g >= FontLookup.count - 1) g = -1;
      }
      return;
    }
    FreeBlock(&FontLookup.entries);
  }
  FontLookup.entries = static_cast<int32_t*>(AllocBlock(kDefaultLookupCount * 4));
  FillDefaultLookup(FontLookup.entries);
  FontLookup.count = kDefaultLookupCount;
}

// Walks the picture row by row; the first pixel that differs from the background is a box's
// top-left corner. Width is measured along the top edge and height down the left edge, so boxes
// must be solid there. The size limit keeps coordinates within int16_t.
int ScanFontBoxes(uint16_t* px, int w, int h, GlyphEntry* glyphs, int count, const char** reason) {
  if (w <= 0 || h <= 0 || w > 32767 || h > 32767) {
    if (reason) *reason = "font picture too large for its glyph table";
    return 0;
  }
  const uint16_t bg = px[0];
  int found = 0, lineHeight = 0;
  // Entry 0 is the font's header, so at most count - 1 boxes fit.
  for (int y = 0; y < h && found < count - 1; y++) {
    uint16_t* row = px + size_t(y) * w;
    for (int x = 0; x < w && found < count - 1; x++) {
      if (row[x] == bg) continue;
      int right = x;
      while (right < w && row[right] != bg) right++;
      int bottom = y;
      while (bottom < h && px[size_t(bottom) * w + x] != bg) bottom++;
      int last = bottom - 1;
      // The first box sets the line height for all glyphs. A pixel just left of it marks a row:
      // box rows 10 to 29 with a mark at 25 store 20 and 16. The mark is erased so it is not found
      // as a box later.
      if (found == 0) {
        int marker = last;
        if (x > 0)
          for (int r = y; r <= last; r++) {
            uint16_t& p = px[size_t(r) * w + x - 1];
            if (p != bg) {
              marker = r;
              p = bg;
              break;
            }
          }
        lineHeight = last - y + 1;
        glyphs[0] = {int16_t(lineHeight), int16_t(w), int16_t(marker - y + 1), 0};
      }
      glyphs[found + 1] = {int16_t(x), int16_t(y), int16_t(right - x), int16_t(lineHeight)};
      // Erasing the box keeps its lower rows from being found again as new boxes.
      for (int r = y; r <= last; r++)
        for (int c = x; c < right; c++) px[size_t(r) * w + c] = bg;
      found++;
    }
  }
  if (found == 0) {
    if (reason) *reason = "no glyph boxes in the font picture";
    return 0;
  }
  return 1;
}

void LoadFont(int slot, const char* name) {
  if (slot < 0 || slot >= kFontSlots) return;
  if (!FontLookup.entries) LoadFontLookup();
  FontRecord& f = Fonts[slot];
  FreeSlot(f);
  char text[400];
  Image scan = {};
  if (!LoadImageFile(name, &scan)) {
    std::snprintf(text, sizeof text, "Bad Font File %s: pixel depth neither 16 nor 24", name);
    FatalError(text);
  }
  size_t tableBytes = size_t(FontLookup.count) * sizeof(GlyphEntry);
  f.glyphs = static_cast<GlyphEntry*>(AllocBlock(uint32_t(tableBytes)));
  std::memset(f.glyphs, 0, tableBytes);
  const char* reason = "";
  if (!ScanFontBoxes(scan.pixels, scan.width, scan.height, f.glyphs, FontLookup.count, &reason)) {
    FreeBlock(&scan.pixels);
    FreeSlot(f);
    std::snprintf(text, sizeof text, "Bad Font File %s: %s", name, reason);
    FatalError(text);
  }
  f.lineHeight = f.glyphs[0].x;
  FreeBlock(&scan.pixels);
  // Loaded afresh because the scan erased the boxes from its own copy.
  LoadImageFile(name, &f.image);
}

void SetFont(int slot, int red, int green, int blue) {
  // An unloaded slot leaves the previous font and colours in force.
  if (slot < 0 || slot >= kFontSlots || !Fonts[slot].image.pixels || !Fonts[slot].glyphs) return;
  TextState.font = slot;
  TextState.red = red;
  TextState.green = green;
  TextState.blue = blue;
}

void SetTextBlend(int on) { TextState.blend = on != 0; }

void SetTextShadow(int on, int dx, int dy) {
  TextState.shadow = on != 0;
  TextState.shadowDx = dx;
  TextState.shadowDy = dy;
}

TextStateRecord GetTextState() {
  TextStateRecord s = TextState;
  // Read from the slot at each call, so a font reloaded into it reports its new height.
  s.lineHeight = Fonts[TextState.font].lineHeight;
  return s;
}

void FreeFonts() {
  for (FontRecord& f : Fonts) FreeSlot(f);
  FreeBlock(&FontLookup.entries);
  FontLookup.count = 0;
}
