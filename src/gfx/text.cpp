// Text: drawing and measuring byte strings with inline font, colour, shadow and blend codes.
#include <cstring>

#include "gfx/blitters.h"
#include "gfx/row_clones.h"
#include "gfx/screen.h"
#include "gfx/text.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace {

enum class Pass { Draw, Clipped, Measure };

const GlyphEntry kNoGlyph = {0, 0, 0, 0};

// The box of character `code` in font f: "?" for codes outside the table, an empty box for glyph
// numbers that the font's table does not hold.
const GlyphEntry& GlyphFor(const FontRecord& f, int code) {
  uint32_t index = uint32_t(code - 32);
  if (index >= uint32_t(FontLookup.count)) index = '?' - 32;
  if (index >= uint32_t(FontLookup.count) || !f.glyphs) return kNoGlyph;
  int32_t g = FontLookup.entries[index];
  if (g < 0 || g + 1 >= FontLookup.count) return kNoGlyph;
  return f.glyphs[g + 1];
}

struct Pen {
  const FontRecord* font;
  uint16_t transparent;
  int left, top, right, bottom;  // bounds for pixel writes
};

void UseFont(Pen& pen) {
  pen.font = &Fonts[TextState.font];
  const GlyphEntry& space = GlyphFor(*pen.font, ' ');
  const Image& img = pen.font->image;
  pen.transparent = 0;
  if (img.pixels && space.x < img.width && space.y < img.height)
    pen.transparent = img.pixels[size_t(space.y) * img.width + space.x];
}

// Darkens the destination under every non-transparent glyph pixel of a row to a quarter.
TAVRO_ROW_CLONES void ShadowRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t T) {
  for (int i = 0; i < n; i++) {
    uint16_t dv = d[i];
    uint16_t dark = uint16_t((dv >> 2) & 0x1CE7);
    d[i] = s[i] == T ? dv : dark;
  }
}

inline uint16_t Min31(uint16_t v) { return v > 31 ? 31 : v; }
inline uint16_t Limit31u(int v) { return uint16_t(v < 0 ? 0 : (v > 31 ? 31 : v)); }

// Inks one row of glyph pixels tinted by the multipliers (0..256, so every product fits 16 bits);
// a white destination keeps `whiteKeeps` of the ink (0 under plain multipliers: black).
TAVRO_ROW_CLONES void InkRowTinted(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t T, uint16_t mr,
                                   uint16_t mg, uint16_t mb, uint16_t whiteKeeps) {
  for (int i = 0; i < n; i++) {
    uint16_t sv = s[i], dv = d[i];
    uint16_t red = uint16_t((((sv >> 10) & 31) * mr) >> 8), green = uint16_t((((sv >> 5) & 31) * mg) >> 8),
             blue = uint16_t(((sv & 31) * mb) >> 8);
    uint16_t out = uint16_t((Min31(red) << 10) | (Min31(green) << 5) | Min31(blue));
    out = dv == 0x7FFF ? uint16_t(out & whiteKeeps) : out;
    d[i] = sv == T ? dv : out;
  }
}

// The same blended by glyph brightness: the destination kept by 31 - glyph, the tint added by glyph + 1.
TAVRO_ROW_CLONES void InkRowBlended(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t T,
                                    uint16_t mr, uint16_t mg, uint16_t mb, uint16_t whiteKeeps) {
  for (int i = 0; i < n; i++) {
    uint16_t sv = s[i], dv = d[i];
    uint16_t gr = (sv >> 10) & 31, gg = (sv >> 5) & 31, gb = sv & 31;
    uint16_t red = uint16_t(((((dv >> 10) & 31) * (31 - gr)) >> 5) + (((gr + 1) * mr) >> 8));
    uint16_t green = uint16_t(((((dv >> 5) & 31) * (31 - gg)) >> 5) + (((gg + 1) * mg) >> 8));
    uint16_t blue = uint16_t((((dv & 31) * (31 - gb)) >> 5) + (((gb + 1) * mb) >> 8));
    uint16_t out = uint16_t((Min31(red) << 10) | (Min31(green) << 5) | Min31(blue));
    out = dv == 0x7FFF ? uint16_t(out & whiteKeeps) : out;
    d[i] = sv == T ? dv : out;
  }
}

// Inks one row of glyph pixels: tinted by the multipliers, blended by glyph brightness when blend is
// on; white under plain multipliers turns black. Multipliers outside 0..256 take the general form.
void InkRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t T, int mr, int mg, int mb,
            bool blend, bool plain) {
  const uint16_t whiteKeeps = plain ? 0 : 0xFFFF;
  if (mr >= 0 && mr <= 256 && mg >= 0 && mg <= 256 && mb >= 0 && mb <= 256) {
    if (blend) InkRowBlended(d, s, n, T, uint16_t(mr), uint16_t(mg), uint16_t(mb), whiteKeeps);
    else InkRowTinted(d, s, n, T, uint16_t(mr), uint16_t(mg), uint16_t(mb), whiteKeeps);
    return;
  }
  for (int i = 0; i < n; i++) {
    uint16_t sv = s[i], dv = d[i];
    int gr = (sv >> 10) & 31, gg = (sv >> 5) & 31, gb = sv & 31;
    int red, green, blue;
    if (blend) {
      red = ((((dv >> 10) & 31) * (31 - gr)) >> 5) + (((gr + 1) * mr) >> 8);
      green = ((((dv >> 5) & 31) * (31 - gg)) >> 5) + (((gg + 1) * mg) >> 8);
      blue = (((dv & 31) * (31 - gb)) >> 5) + (((gb + 1) * mb) >> 8);
    } else {
      red = (gr * mr) >> 8;
      green = (gg * mg) >> 8;
      blue = (gb * mb) >> 8;
    }
    uint16_t out = uint16_t((Limit31u(red) << 10) | (Limit31u(green) << 5) | Limit31u(blue));
    if (plain && dv == 0x7FFF) out = 0;
    d[i] = sv == T ? dv : out;
  }
}

// One pass over a box of glyph pixels (rows `pitch` apart) at (px, py): the shadow pass
// (darkening at the shadow offset) or the ink pass. Pixels outside the pen's bounds are not written.
void DrawBox(const Pen& pen, const uint16_t* pixels, int pitch, int cols, int rows, int px, int py, bool shadow) {
  long long x0 = px, y0 = py;
  if (shadow) {
    x0 += TextState.shadowDx;
    y0 += TextState.shadowDy;
  }
  // The part of the box inside the bounds, resolved once per box.
  long long c0 = x0 < pen.left ? pen.left - x0 : 0, r0 = y0 < pen.top ? pen.top - y0 : 0;
  long long c1 = x0 + cols > pen.right ? pen.right - x0 : cols, r1 = y0 + rows > pen.bottom ? pen.bottom - y0 : rows;
  if (c0 >= c1 || r0 >= r1) return;
  const int n = int(c1 - c0);
  const bool plain = TextState.red == 256 && TextState.green == 256 && TextState.blue == 256;
  for (long long r = r0; r < r1; r++) {
    const uint16_t* src = pixels + size_t(r) * pitch + c0;
    uint16_t* dst = Screen.textTarget + size_t(y0 + r) * Screen.width + size_t(x0 + c0);
    if (shadow)
      ShadowRow(dst, src, n, pen.transparent);
    else
      InkRow(dst, src, n, pen.transparent, TextState.red, TextState.green, TextState.blue, TextState.blend != 0,
             plain);
  }
}

// The part of glyph `box` inside the font image: its first pixel and size; false when none.
bool GlyphPixels(const Pen& pen, const GlyphEntry& box, const uint16_t** pixels, int* cols, int* rows) {
  const Image& img = pen.font->image;
  if (!img.pixels || box.width <= 0 || box.height <= 0 || !Screen.textTarget) return false;
  int c = box.width, r = box.height;
  if (box.x + c > img.width) c = img.width - box.x;
  if (box.y + r > img.height) r = img.height - box.y;
  if (c <= 0 || r <= 0 || box.x < 0 || box.y < 0) return false;
  *pixels = img.pixels + size_t(box.y) * img.width + box.x;
  *cols = c;
  *rows = r;
  return true;
}

// The glyphs of one line drawn with one pen, gathered side by side (gaps and short glyphs filled
// with the transparent colour) so each row takes one shadow pass and one ink pass. Glyph boxes
// never overlap and a shadow at dx >= -1 never reaches an earlier glyph's ink, so the pixels
// are those of drawing glyph by glyph.
struct LineRun {
  static constexpr int kWidth = 1024, kRows = 64;
  uint16_t pixels[kRows][kWidth];
  bool open = false;
  int x = 0, y = 0, width = 0, rows = 0;
};
LineRun Run;

void FlushRun(const Pen& pen, bool shadow) {
  if (!Run.open) return;
  Run.open = false;
  if (Run.width <= 0 || Run.rows <= 0) return;
  if (shadow) DrawBox(pen, &Run.pixels[0][0], LineRun::kWidth, Run.width, Run.rows, Run.x, Run.y, true);
  DrawBox(pen, &Run.pixels[0][0], LineRun::kWidth, Run.width, Run.rows, Run.x, Run.y, false);
}

// Draws glyph `box` at (px, py): gathered into the line's run where it fits, else at once.
void DrawGlyph(const Pen& pen, const GlyphEntry& box, int px, int py, bool shadow) {
  const uint16_t* src;
  int cols, rows;
  if (!GlyphPixels(pen, box, &src, &cols, &rows)) return;
  const int pitch = pen.font->image.width;
  const long long col = (long long)px - Run.x;
  if (Run.open && (py != Run.y || col < Run.width || col + cols > LineRun::kWidth)) FlushRun(pen, shadow);
  if ((shadow && TextState.shadowDx < -1) || rows > LineRun::kRows || cols > LineRun::kWidth) {
    if (shadow) DrawBox(pen, src, pitch, cols, rows, px, py, true);
    DrawBox(pen, src, pitch, cols, rows, px, py, false);
    return;
  }
  if (!Run.open) {
    Run.open = true;
    Run.x = px;
    Run.y = py;
    Run.width = 0;
    Run.rows = 0;
  }
  const int at = px - Run.x;
  const uint16_t T = pen.transparent;
  for (int r = Run.rows; r < rows; ++r)  // new rows: transparent under the glyphs so far
    for (int c = 0; c < Run.width; ++c) Run.pixels[r][c] = T;
  if (rows > Run.rows) Run.rows = rows;
  for (int r = 0; r < Run.rows; ++r) {
    uint16_t* d = Run.pixels[r];
    for (int c = Run.width; c < at; ++c) d[c] = T;  // the gap before the glyph
    if (r < rows) std::memcpy(d + at, src + size_t(r) * pitch, size_t(cols) * 2);
    else
      for (int c = 0; c < cols; ++c) d[at + c] = T;
  }
  Run.width = at + cols;
}

int BaselineOf(const FontRecord& f) { return f.glyphs ? f.glyphs[0].width : 0; }
int LineHeightOf(const FontRecord& f) { return f.glyphs ? f.glyphs[0].x : 0; }

// Walks the text for one of the three operations; returns the last line's width (drawing) or the
// widest line (measuring).
int RunText(const char* text, int x, int y, Pass pass) {
  if (!text) return 0;
  const uint8_t* t = reinterpret_cast<const uint8_t*>(text);
  Pen pen{};
  UseFont(pen);
  if (pass == Pass::Draw) {
    pen.left = 0;
    pen.top = 0;
    pen.right = Screen.width;
    pen.bottom = Screen.height;
  } else {
    pen.left = ClipRect.left < 0 ? 0 : ClipRect.left;
    pen.top = ClipRect.top < 0 ? 0 : ClipRect.top;
    pen.right = ClipRect.right > Screen.width ? Screen.width : ClipRect.right;
    pen.bottom = ClipRect.bottom > Screen.height ? Screen.height : ClipRect.bottom;
  }
  const bool drawing = pass != Pass::Measure;
  int px = x, py = y - BaselineOf(*pen.font);
  int line = 0, widest = 0;
  // Whether the run's shadow pass is drawn: read when the run is flushed, before any change.
  auto shadowed = [&] { return pass == Pass::Draw && TextState.shadow != 0; };
  auto flush = [&] {
    if (drawing) FlushRun(pen, shadowed());
  };
  auto glyph = [&](int code) {
    const GlyphEntry& box = GlyphFor(*pen.font, code);
    if (drawing) DrawGlyph(pen, box, px, py, shadowed());
    px += box.width + 1;
    line += box.width + 1;
    if (line > widest) widest = line;
  };
  while (true) {
    uint8_t b = *t++;
    if (b == 0) break;
    if (b == 10 || b == 127) {
      flush();
      px = x;
      py += LineHeightOf(*pen.font);
      line = 0;
      continue;
    }
    if (b == 13) {
      if (pass == Pass::Draw) continue;
      break;
    }
    if (b < 32) break;
    if (b < 126) {
      glyph(b);
      continue;
    }
    if (b == 126) {
      int code = 0;
      bool cut = false;
      for (int k = 0; k < 4; k++) {
        uint8_t digit = *t;
        if (digit == 0) {  // the text ends inside the code
          cut = true;
          break;
        }
        t++;
        code |= (int(digit) - 48) << (12 - 4 * k);
      }
      if (cut) break;
      glyph(code);
      continue;
    }
    if (b < 160) {  // font switch: slot, then red, green, blue (any byte value)
      int red = t[0], green = t[1], blue = t[2];
      t += 3;
      flush();
      int oldBaseline = BaselineOf(*pen.font);
      SetFont(b - 128, red, green, blue);
      UseFont(pen);
      py += oldBaseline - BaselineOf(*pen.font);
      continue;
    }
    if (pass == Pass::Measure) {
      if (b < 170) {
        if (*t == 0) break;
        t++;
      } else if (b < 180) {
        t += 2;
      }
      continue;
    }
    if (pass == Pass::Clipped || b < 170) continue;  // no such codes there: skipped
    if (b < 180) {
      int dx = t[0], dy = t[1];
      t += 2;
      flush();
      SetTextShadow(b - 170, dx, dy);
      continue;
    }
    flush();
    SetTextBlend(b - 180);
  }
  flush();
  return pass == Pass::Measure ? widest : line;
}

}  // namespace

int DrawText(const char* text, int x, int y) { return RunText(text, x, y, Pass::Draw); }

int DrawTextClipped(const char* text, int x, int y) { return RunText(text, x, y, Pass::Clipped); }

int MeasureText(const char* text) { return RunText(text, 0, 0, Pass::Measure); }

int FontHasGlyph(int code) {
  const uint32_t index = uint32_t(code - 32);
  if (code < 32 || index >= uint32_t(FontLookup.count)) return 0;
  const FontRecord& f = Fonts[TextState.font];
  if (!f.glyphs) return 0;
  const int32_t g = FontLookup.entries[index];
  return g >= 0 && g + 1 < FontLookup.count && f.glyphs[g + 1].width > 0 ? 1 : 0;
}
