// Generator "fonts": the five bitmap fonts in the box layout with the baseline marker, and the
// character lookup table that gives their glyphs past ASCII codes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "draw.h"
#include "games/screen_layout.h"
#include "generators.h"
#include "gfx/text.h"
#include "image16.h"

namespace {

// Glyph order of the default character lookup: 94 glyphs (the program's built-in table, which
// the lookup file below repeats for codes 32 to 135).
const char kGlyphOrder[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    ".,'\";:[]\\/-_()!@$%&*`~ #<>^{}=+?";
constexpr int kAsciiGlyphs = 94;
constexpr int kSpaceGlyph = 84;
// Then the stand-in (a hollow box), the playing mark (a triangle pointing right) and the Latin-1
// letters and signs U+00A1 to U+00FF, so that file names in those languages show as they are.
constexpr int kStandInGlyph = kAsciiGlyphs, kPlayingMarkGlyph = kAsciiGlyphs + 1;
constexpr int kFirstLatinGlyph = kAsciiGlyphs + 2;
constexpr int kFirstLatin = 0xA1, kLastLatin = 0xFF;
constexpr int kLookupEntries = kLastLatin + 1 - 32;  // codes 32 to 255

enum class Shape { Text, StandIn, PlayingMark };
struct GlyphSource { std::string text; Shape shape; };

std::vector<GlyphSource> GlyphSources() {
  std::vector<GlyphSource> out;
  for (const char* p = kGlyphOrder; *p; ++p) out.push_back({std::string(1, *p), Shape::Text});
  out.push_back({"", Shape::StandIn});
  out.push_back({"", Shape::PlayingMark});
  for (int c = kFirstLatin; c <= kLastLatin; ++c) {
    const char utf8[3] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0};
    out.push_back({utf8, Shape::Text});
  }
  return out;
}

// The lookup table: glyph number per code 32 + i, the built-in table's for codes 32 to 135.
std::vector<int32_t> LookupTable() {
  std::vector<int32_t> t(kLookupEntries, -1);
  for (int i = 0; i < 104; ++i) t[size_t(i)] = kSpaceGlyph;  // codes 127 to 135 draw a space, as built in
  for (int k = 0; kGlyphOrder[k]; ++k) t[size_t(uint8_t(kGlyphOrder[k]) - 32)] = k;
  t['|' - 32] = 91;  // the same glyph as '='
  t[size_t(kStandInCode - 32)] = kStandInGlyph;
  t[size_t(kPlayingMarkCode - 32)] = kPlayingMarkGlyph;
  t[0xA0 - 32] = kSpaceGlyph;  // the no-break space
  for (int c = kFirstLatin; c <= kLastLatin; ++c) t[size_t(c - 32)] = kFirstLatinGlyph + (c - kFirstLatin);
  return t;
}

constexpr uint16_t kBackground = 0x0000;          // black: the image's top-left pixel
constexpr uint16_t kBox = Rgb555(0, 40, 96);      // box colour, never produced by the white ink
constexpr uint16_t kMarker = Rgb555(255, 0, 0);   // baseline marker

struct FontSpec {
  const char* file;
  Face face;
  double px;
  int style;        // 0 plain, 1 emboldened with a soft glow (hover)
  double tracking;  // extra advance in pixels
  int atlasWidth;
  bool twin;
  // Fixed advances (box width + the one-pixel gap the game adds), 0 for the face's own: every
  // capital, and the figures with the blank. Glyphs are centred in such a box and narrowed when
  // their ink is wider.
  int capsAdvance = 0;
  int figureAdvance = 0;
  // A one-pixel ring of near-black round the ink, inside each box: drawn with a shadow, it gives
  // the light title text a dark edge that holds on white cards as on the felt.
  bool darkEdge = false;
  // Every glyph narrowed to this share of its face's width (advance and ink).
  double squeeze = 1.0;
  // The baseline marker this many rows below the glyphs' own baseline, in as many more rows of
  // box: text drawn at y has its ink end this far above y.
  int lift = 0;
};

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsFigure(char c) { return (c >= '0' && c <= '9') || c == ' '; }

void BuildFont(const std::string& root, const FontSpec& spec, const FontSpec* metricsFrom) {
  // Metrics come from the plain twin for the hover style, so texts keep their widths.
  const FontSpec& m = metricsFrom ? *metricsFrom : spec;
  Canvas probe(8, 8);
  UseFont(probe.cr, m.face, m.px);
  cairo_font_extents_t fe;
  cairo_font_extents(probe.cr, &fe);
  int base = int(std::ceil(fe.ascent));
  int lineH = base + int(std::ceil(fe.descent)) + m.lift;
  const double squeeze = m.squeeze;

  // Each glyph: its box width, where its origin sits in the box and how much it is narrowed.
  struct Glyph { std::string ch; Shape shape; int w; double dx, sx; };
  std::vector<Glyph> glyphs;
  // The drawn shapes: as wide as an "n" with a blank's side bearings, cap high.
  cairo_text_extents_t n;
  cairo_text_extents(probe.cr, "n", &n);
  const double capHeight = fe.ascent * 0.72;
  for (const GlyphSource& source : GlyphSources()) {
    if (source.shape != Shape::Text) {
      const int w = std::max(3, int(std::lround(n.x_advance * squeeze)) - 1);
      glyphs.push_back({"", source.shape, w, 0.0, 1.0});
      continue;
    }
    const std::string& ch = source.text;
    cairo_text_extents_t te;
    cairo_text_extents(probe.cr, ch.c_str(), &te);
    const char first = ch.size() == 1 ? ch[0] : 0;
    const int fixed = IsCapital(first) ? m.capsAdvance : IsFigure(first) ? m.figureAdvance : 0;
    if (fixed > 0) {
      const int w = fixed - 1;
      const double sx = te.width > w - 0.4 ? (w - 0.4) / te.width : 1.0;
      glyphs.push_back({ch, Shape::Text, w, (w - te.width * sx) / 2 - te.x_bearing * sx, sx});
      continue;
    }
    // The ink starts at the box's left edge; the gap the game leaves after every box stands
    // for the side bearings.
    const int adv = int(std::lround(te.x_advance * squeeze + m.tracking));
    const int ink = te.width > 0 ? int(std::ceil(te.width * squeeze)) : 0;
    glyphs.push_back({ch, Shape::Text, std::max({1, adv - 1, ink}), te.width > 0 ? -te.x_bearing * squeeze : 0.0, squeeze});
  }
  // Lay boxes out in rows; the first box starts at column 2 so column 1 holds the marker.
  struct Place { int x, y; };
  std::vector<Place> places;
  int x = 2, y = 1;
  for (auto& g : glyphs) {
    if (x + g.w + 1 > spec.atlasWidth) { x = 2; y += lineH + 2; }
    places.push_back({x, y});
    x += g.w + 2;
  }
  int height = y + lineH + 1;
  Image16 img(spec.atlasWidth, height, kBackground);
  img.at(1, 1 + base - 1 + m.lift) = kMarker;

  Canvas ink(spec.atlasWidth, height);
  UseFont(ink.cr, spec.face, spec.px);
  cairo_set_source_rgba(ink.cr, 1, 1, 1, 1);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    cairo_save(ink.cr);
    cairo_rectangle(ink.cr, places[i].x, places[i].y, glyphs[i].w, lineH);
    cairo_clip(ink.cr);
    cairo_translate(ink.cr, places[i].x + glyphs[i].dx, places[i].y + base);
    cairo_scale(ink.cr, glyphs[i].sx, 1);
    const double w = glyphs[i].w;
    switch (glyphs[i].shape) {
      case Shape::Text:
        cairo_move_to(ink.cr, 0, 0);
        cairo_text_path(ink.cr, glyphs[i].ch.c_str());
        break;
      case Shape::StandIn: {
        // A hollow box standing on the baseline, its stroke about a stem wide.
        const double stroke = std::max(1.0, std::round(spec.px / 12));
        cairo_rectangle(ink.cr, 0.5, -capHeight, w - 1.0, capHeight);
        cairo_rectangle(ink.cr, 0.5 + stroke, -capHeight + stroke, w - 1.0 - 2 * stroke, capHeight - 2 * stroke);
        cairo_set_fill_rule(ink.cr, CAIRO_FILL_RULE_EVEN_ODD);
        break;
      }
      case Shape::PlayingMark: {
        // A triangle pointing right, centred on the middle of the capitals' height.
        const double h = capHeight * 0.9, mid = -capHeight / 2;
        cairo_move_to(ink.cr, 0.5, mid - h / 2);
        cairo_line_to(ink.cr, w - 0.5, mid);
        cairo_line_to(ink.cr, 0.5, mid + h / 2);
        cairo_close_path(ink.cr);
        break;
      }
    }
    cairo_identity_matrix(ink.cr);
    if (spec.style == 1) {
      cairo_set_line_width(ink.cr, 0.7);
      cairo_fill_preserve(ink.cr);
      cairo_stroke(ink.cr);
    } else {
      cairo_fill(ink.cr);
    }
    cairo_restore(ink.cr);
  }
  if (spec.style == 1) {
    // Soft halo under the emboldened ink, kept inside each box.
    Canvas halo(spec.atlasWidth, height);
    cairo_set_source_surface(halo.cr, ink.surface, 0, 0);
    cairo_paint(halo.cr);
    BlurSurface(halo.surface, 1);
    cairo_set_operator(ink.cr, CAIRO_OPERATOR_DEST_OVER);
    for (size_t i = 0; i < glyphs.size(); ++i) {
      cairo_save(ink.cr);
      cairo_rectangle(ink.cr, places[i].x, places[i].y, glyphs[i].w, lineH);
      cairo_clip(ink.cr);
      cairo_set_source_surface(ink.cr, halo.surface, 0, 0);
      cairo_paint_with_alpha(ink.cr, 0.55);
      cairo_restore(ink.cr);
    }
  }
  cairo_surface_flush(ink.surface);
  constexpr uint16_t kEdge = Rgb555(8, 8, 8);  // level 1 of 31: dark, and not the box colour
  for (size_t i = 0; i < glyphs.size(); ++i) {
    auto level = [&](int xx, int yy) {
      if (xx < 0 || yy < 0 || xx >= glyphs[i].w || yy >= lineH) return 0;
      return (int(ink.row(places[i].y + yy)[places[i].x + xx] >> 24) * 31 + 127) / 255;
    };
    for (int yy = 0; yy < lineH; ++yy) {
      for (int xx = 0; xx < glyphs[i].w; ++xx) {
        const int v = level(xx, yy);
        uint16_t px = v == 0 ? kBox : uint16_t((v << 10) | (v << 5) | v);
        if (v == 0 && spec.darkEdge)
          for (int dy = -1; dy <= 1 && px == kBox; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (level(xx + dx, yy + dy) >= 8) {
                px = kEdge;
                break;
              }
        img.at(places[i].x + xx, places[i].y + yy) = px;
      }
    }
  }
  WriteTga(root + "/fonts/" + spec.file, img, spec.twin);
}

void Fonts(const std::string& root) {
  // The menu font (slot 1) also writes the name entry: capitals on the cursor's step, figures
  // and the blank on one advance so that "% 10d" scores end in one column. The title font
  // (slot 2) is condensed so that the widest result text stays on the felt.
  const FontSpec small{"font1", Face::SansBold, 11.5, 0, 0.2, 512, false};
  const FontSpec menu{"font2", Face::SerifCondBold, 15, 0, -0.4, 512, false, kTopTenLetterStep, 9};
  FontSpec title{"font3", Face::SerifCondBold, 28, 0, 0.0, 1024, true};
  title.darkEdge = true;
  title.squeeze = 0.57;
  title.lift = 4;
  const FontSpec numbers{"font4", Face::SansBold, 22, 0, 0.4, 512, false};
  const FontSpec hover{"font5", Face::SerifCondBold, 15, 1, -0.4, 512, false, kTopTenLetterStep, 9};
  BuildFont(root, small, nullptr);
  BuildFont(root, menu, nullptr);
  BuildFont(root, title, nullptr);
  BuildFont(root, numbers, nullptr);
  BuildFont(root, hover, &menu);

  // The lookup table, little-endian 32-bit glyph numbers.
  std::vector<uint8_t> bytes;
  for (int32_t g : LookupTable())
    for (int k = 0; k < 4; ++k) bytes.push_back(uint8_t(uint32_t(g) >> (8 * k)));
  WriteBytes(root + "/fonts/fontlook.bin", bytes);
}

GeneratorRegistrar reg("fonts", 0, Fonts);

}  // namespace
