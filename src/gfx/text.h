// Fonts and text: the glyph lookup table, box-scanned bitmap fonts, tinted, blended and shadowed text.
#pragma once
#include <cstdint>

// A font switch takes three value bytes and a shadow code two, zero included, so a text that
// ends inside such a code reads past its terminator. Texts made from outside input (file names,
// script entries) are copied into buffers with this many zero bytes after the terminator.
constexpr int kTextCodePadding = 3;

#include "gfx/image.h"

constexpr int kFontSlots = 32;
// Character codes past the printable ASCII of the default lookup that the default content's lookup
// table gives glyphs of their own (drawn through "~" codes): a stand-in for a character no glyph
// draws, and the mark of what is playing. Both lie among the control codes, which no text draws.
constexpr int kStandInCode = 0x88;
constexpr int kPlayingMarkCode = 0x89;
// Largest lookup table taken from a file (entries); "~" codes reach at most 0xFFFF - 32.
constexpr int kMaxLookupEntries = 65536;

struct TextStateRecord {
  int font;
  int red, green, blue;  // multipliers in 256ths
  int lineHeight;        // of the current font
  int blend;
  int shadow;
  int shadowDx, shadowDy;
};

// One glyph table entry: entry 0 holds (line height, image width, baseline offset, 0); entry g + 1
// holds glyph g's box (x, y, width, height).
struct GlyphEntry { int16_t x, y, width, height; };

struct FontRecord {
  Image image;          // the font picture, pixels intact
  GlyphEntry* glyphs;   // FontLookup.count entries (a memory block), null when the slot is empty
  int lineHeight;
};
extern FontRecord Fonts[kFontSlots];

struct FontLookupRecord {
  int32_t* entries;     // glyph number for character code 32 + i (a memory block)
  int count;
};
extern FontLookupRecord FontLookup;
// The global text state (font, multipliers, blend, shadow); lineHeight is filled by GetTextState.
extern TextStateRecord TextState;

// Frees any previous table and installs "data\\fonts\\fontlook.bin" (little-endian 32-bit glyph numbers,
// at most kMaxLookupEntries) or, when that is missing or shorter than one entry, the default 104 entries.
// Entries outside 0 .. count - 2 (past the glyphs a font's table holds) become -1, no glyph.
void LoadFontLookup();
// Finds the glyph boxes of a font picture (w x h, top row first) into `glyphs` (count entries, zeroed
// by the caller), painting the found boxes and the baseline marker with the background as it goes.
// Returns 1, or 0 with *reason when the picture has no box or is too large for 16-bit box fields.
int ScanFontBoxes(uint16_t* pixels, int w, int h, GlyphEntry* glyphs, int count, const char** reason);
// (Re)loads slot from an image file; a missing file is fatal ("Bad Targa Filename %s"), a picture
// without boxes or of another depth is fatal naming the file. Needs the lookup table installed.
void LoadFont(int slot, const char* name);
// Makes slot current with the three multipliers when it holds an image and a glyph table; else nothing.
void SetFont(int slot, int red, int green, int blue);
// Blend on (non-zero) or off.
void SetTextBlend(int on);
// Shadow on (non-zero) or off, with its offset in pixels.
void SetTextShadow(int on, int dx, int dy);
// The whole text state, with the current font's line height.
TextStateRecord GetTextState();
// Draws a zero-terminated byte string with inline codes into the Screen's text target, bounded by the
// Screen; y is the baseline. Returns the width of the last line drawn. Font switches, shadow and blend
// codes stay in the text state. A "~" code cut short by the terminating zero ends the text there;
// font-switch and shadow codes take their argument bytes as values (0 included).
int DrawText(const char* text, int x, int y);
// The same bounded by ClipRect (within the Screen), without shadow pass; 13 ends the text and bytes
// 160 to 255 are skipped.
int DrawTextClipped(const char* text, int x, int y);
// Width of the widest line in the current font, following font switches.
int MeasureText(const char* text);
// 1 when character `code` (0 to 0xFFFF, drawn through a "~" code above 125) has a glyph of its own
// in the current font: inside the lookup table, a glyph number the font's table holds and a box at
// least a pixel wide. Other codes draw as "?" or as nothing.
int FontHasGlyph(int code);
// Frees every font and the lookup table (at exit).
void FreeFonts();
