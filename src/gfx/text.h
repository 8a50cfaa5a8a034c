// Fonts and text: the glyph lookup table, box-scanned bitmap fonts, tinted, blended and shadowed text.
#pragma once
#include <cstdint>

constexpr int kFontSlots = 32;

struct TextStateRecord {
  int font;
  int red, green, blue;  // multipliers in 256ths
  int lineHeight;        // of the current font
  int blend;
  int shadow;
  int shadowDx, shadowDy;
};

void LoadFontLookup();
void LoadFont(int slot, const char* name);
void SetFont(int slot, int red, int green, int blue);
void SetTextBlend(int on);
void SetTextShadow(int on, int dx, int dy);
TextStateRecord GetTextState();
// y is the baseline. Returns the width of the last line drawn.
int DrawText(const char* text, int x, int y);
int DrawTextClipped(const char* text, int x, int y);
int MeasureText(const char* text);
// Frees every font (at exit).
void FreeFonts();
