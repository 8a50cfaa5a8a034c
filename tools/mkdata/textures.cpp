// Procedural surfaces shared by the generators: wood, felt, velvet, brass bevels, vignettes.
#include "textures.h"

#include <algorithm>
#include <cmath>

// The top byte of both inputs is ignored and comes back as zero; Put supplies the alpha. Black and
// white at t = 0.5 give 127.5 per channel, rounded to 128, so 0x808080.
uint32_t MixRgb(uint32_t a, uint32_t b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto ch = [&](int s) {
    double va = (a >> s) & 255, vb = (b >> s) & 255;
    return uint32_t(std::lround(va + (vb - va) * t)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

namespace {
// Clipping here lets the painters accept rectangles that reach past the canvas.
inline void Put(Canvas& c, int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  c.row(y)[x] = 0xFF000000u | rgb;
}
}  // namespace

void PaintWood(Canvas& c, int x0, int y0, int w, int h, uint32_t dark, uint32_t light, uint32_t seed, bool vertical) {
  // Cairo needs a flush before its pixels are touched directly and a dirty mark afterwards, or it
  // may draw from stale contents.
  cairo_surface_flush(c.surface);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      // u runs along the grain and v across it. Both are canvas coordinates, so adjoining areas
      // with the same seed and direction continue one pattern.
      double u = vertical ? y : x, v = vertical ? x : y;
      double warp = Fbm(u * 0.35, v, 40, 4, seed) * 9.0;
      double ring = std::sin((v + warp * 3.0) * 0.55 + Fbm(u, v, 90, 2, seed + 5) * 6.0);
      double fibre = Fbm(u * 0.08, v * 2.0, 6, 3, seed + 11);
      double t = 0.45 + 0.22 * ring + 0.35 * (fibre - 0.5);
      Put(c, x, y, MixRgb(dark, light, t));
    }
  cairo_surface_mark_dirty(c.surface);
}

void PaintCloth(Canvas& c, int x0, int y0, int w, int h, uint32_t base, double grain, uint32_t seed) {
  cairo_surface_flush(c.surface);
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      double n = HashUnit(uint32_t(x), uint32_t(y), seed) - 0.5;
      double m = Fbm(x, y, 48, 3, seed + 3) - 0.5;
      double t = n * grain + m * grain * 1.6;
      // The sign of t picks the direction: 0.1 goes a tenth towards white, -0.1 a tenth towards
      // black.
      uint32_t rgb = t >= 0 ? MixRgb(base, 0xFFFFFF, t) : MixRgb(base, 0x000000, -t);
      Put(c, x, y, rgb);
    }
  cairo_surface_mark_dirty(c.surface);
}

void Vignette(Canvas& c, int x0, int y0, int w, int h, double strength) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  double cx = x0 + w / 2.0, cy = y0 + h / 2.0, r = std::hypot(w, h) / 2.0;
  // r is half the diagonal. For 800 by 600 it is 500, so darkening starts 175 from the centre and
  // would peak at 525; the corners get about 93 percent of strength.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.35, cx, cy, r * 1.05);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
  cairo_scale(cr, 1, 1);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void SetGold(cairo_t* cr, double x0, double y0, double x1, double y1, double bright) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  auto stop = [&](double t, double r, double g, double b) {
    cairo_pattern_add_color_stop_rgb(p, t, std::min(1.0, r * bright), std::min(1.0, g * bright), std::min(1.0, b * bright));
  };
  stop(0.0, 0.98, 0.90, 0.60);
  stop(0.35, 0.80, 0.62, 0.26);
  stop(0.55, 0.55, 0.38, 0.12);
  stop(0.8, 0.85, 0.70, 0.35);
  stop(1.0, 0.60, 0.44, 0.16);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so dropping this one leaves the source
  // usable.
  cairo_pattern_destroy(p);
}

void BrassFrame(cairo_t* cr, double x, double y, double w, double h, double r, double width) {
  cairo_save(cr);
  cairo_set_line_width(cr, width);
  RoundedRect(cr, x, y, w, h, r);
  SetGold(cr, x, y, x + w * 0.3, y + h);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1);
  // The brass stroke is centred on the outline, half of it outside. For width 6 this hairline sits
  // 3.5 inside, just touching the inner edge, and the radius shrinks by 3 but not below zero.
  RoundedRect(cr, x + width / 2 + 0.5, y + width / 2 + 0.5, w - width - 1, h - width - 1, std::max(0.0, r - width / 2));
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_stroke(cr);
  cairo_restore(cr);
}
