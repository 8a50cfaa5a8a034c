// Text: drawing and measuring byte strings with inline font, colour, shadow and blend codes.
#include <cstring>

#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"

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

inline int Limit31(int v) { return v < 0 ? 0 : (v > 31 ? 31 : v); }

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

// One pass over a glyph box: the shadow pass (darkening at the shadow offset) or the ink pass.
void DrawGlyph(const Pen& pen, const GlyphEntry& box, int px, int py, bool shadow) {
  const Image& img = pen.font->image;
  if (!img.pixels || box.width <= 0 || box.height <= 0 || !Screen.textTarget) return;
  int cols = box.width, rows = box.height;
  if (box.x + cols > img.width) cols = img.width - box.x;
  if (box.y + rows > img.height) rows = img.height - box.y;
  if (cols <= 0 || rows <= 0 || box.x < 0 || box.y < 0) return;
  uint16_t* target = Screen.textTarget;
  const int stride = Screen.width;
  const uint16_t T = pen.transparent;
  if (shadow) {
    int sx = px + TextState.shadowDx, sy = py + TextState.shadowDy;
    for (int r = 0; r < rows; r++) {
      const uint16_t* src = img.pixels + size_t(box.y + r) * img.width + box.x;
      int dy = sy + r;
      if (dy < pen.top || dy >= pen.bottom) continue;
      for (int c = 0; c < cols; c++) {
        int dx = sx + c;
        if (src[c] == T || dx < pen.left || dx >= pen.right) continue;
        uint16_t& d = target[size_t(dy) * stride + dx];
        d = uint16_t((d >> 2) & 0x1CE7);
      }
    }
    return;
  }
  const int mr = TextState.red, mg = TextState.green, mb = TextState.blue;
  const bool plain = mr == 256 && mg == 256 && mb == 256;
  const bool blend = TextState.blend != 0;
  for (int r = 0; r < rows; r++) {
    const uint16_t* src = img.pixels + size_t(box.y + r) * img.width + box.x;
    int dy = py + r;
    if (dy < pen.top || dy >= pen.bottom) continue;
    for (int c = 0; c < cols; c++) {
      int dx = px + c;
      uint16_t s = src[c];
      if (s == T || dx < pen.left || dx >= pen.right) continue;
      uint16_t& d = target[size_t(dy) * stride + dx];
      if (d == 0x7FFF && plain) {
        d = 0;
        continue;
      }
      int gr = (s >> 10) & 31, gg = (s >> 5) & 31, gb = s & 31;
      int red, green, blue;
      if (blend) {
        red = ((((d >> 10) & 31) * (31 - gr)) >> 5) + (((gr + 1) * mr) >> 8);
        green = ((((d >> 5) & 31) * (31 - gg)) >> 5) + (((gg + 1) * mg) >> 8);
        blue = (((d & 31) * (31 - gb)) >> 5) + (((gb + 1) * mb) >> 8);
      } else {
        red = (gr * mr) >> 8;
        green = (gg * mg) >> 8;
        blue = (gb * mb) >> 8;
      }
      d = uint16_t((Limit31(red) << 10) | (Limit31(green) << 5) | Limit31(blue));
    }
  }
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
  auto glyph = [&](int code) {
    const GlyphEntry& box = GlyphFor(*pen.font, code);
    if (drawing) {
      if (pass == Pass::Draw && TextState.shadow) DrawGlyph(pen, box, px, py, true);
      DrawGlyph(pen, box, px, py, false);
    }
    px += box.width + 1;
    line += box.width + 1;
    if (line > widest) widest = line;
  };
  while (true) {
    uint8_t b = *t++;
    if (b == 0) break;
    if (b == 10 || b == 127) {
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
      SetTextShadow(b - 170, dx, dy);
      continue;
    }
    SetTextBlend(b - 180);
  }
  return pass == Pass::Measure ? widest : line;
}

}  // namespace

int DrawText(const char* text, int x, int y) { return RunText(text, x, y, Pass::Draw); }

int DrawTextClipped(const char* text, int x, int y) { return RunText(text, x, y, Pass::Clipped); }

int MeasureText(const char* text) { return RunText(text, 0, 0, Pass::Measure); }
