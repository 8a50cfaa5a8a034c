// Generator "cursors": three pointer sets (normal and pressed), colour and alpha images, 32 x 32.
#include <cmath>
#include <string>

#include "draw.h"
#include "generators.h"
#include "image16.h"
#include "surfaces.h"
#include "textures.h"

namespace {

// Draws ring, arrow and sparkle pointers on small Cairo canvases, each in a normal and a pressed
// form, and writes every one as a colour picture and an alpha picture. Cursors gives each image a
// fresh canvas, lets a shape function paint it and hands it to Save. The shapes share
// ShadowedFill, which runs a path function twice, once for the blurred shadow and once for the
// body. The registrar at the end makes the set available under the name "cursors".
constexpr int kSize = 32;  // the program centres the image on the pointer: hot spot (16, 16)

void Save(const std::string& root, const char* stem, Canvas& c) {
  // The colour is stored un-premultiplied because the alpha goes into its own picture;
  // premultiplied colour would darken soft edges a second time when blended.
  WriteTga(root + "/cursors/" + stem + "01", SurfaceStraightColour(c.surface));
  WriteTga(root + "/cursors/" + stem + "02", SurfaceAlpha(c.surface));
}

// A soft drop shadow of the current path, then the path filled by `fill`.
void ShadowedFill(Canvas& c, void (*path)(cairo_t*, double), double shift, void (*fill)(cairo_t*)) {
  // The shadow needs its own canvas so that the blur does not touch what is already drawn on `c`.
  // `shift` is just passed on: an offset for the arrow, a radius for the ring, a rotation for the
  // sparkle.
  Canvas sh(kSize, kSize);
  cairo_translate(sh.cr, 1.2, 1.6);
  path(sh.cr, shift);
  cairo_set_source_rgba(sh.cr, 0, 0, 0, 0.55);
  cairo_fill(sh.cr);
  BlurSurface(sh.surface, 1);
  cairo_set_source_surface(c.cr, sh.surface, 0, 0);
  cairo_paint(c.cr);
  // A path belongs to its context, so it is built again here. `fill` must consume it, or it would
  // leak into the next drawing; the fills used here end in cairo_stroke, which clears it.
  path(c.cr, shift);
  fill(c.cr);
}

// Arrow with its tip on the hot spot, pointing up and left.
void ArrowPath(cairo_t* cr, double s) {
  // A pressed arrow passes 0.6, which moves the whole shape slightly down and right.
  double x = 16 + s, y = 16 + s;
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x, y + 14.5);
  cairo_line_to(cr, x + 3.6, y + 11.2);
  cairo_line_to(cr, x + 6.2, y + 16.0);
  cairo_line_to(cr, x + 8.4, y + 14.9);
  cairo_line_to(cr, x + 6.0, y + 10.2);
  cairo_line_to(cr, x + 10.6, y + 10.2);
  cairo_close_path(cr);
}

void ArrowFill(cairo_t* cr, bool pressed) {
  cairo_pattern_t* p = cairo_pattern_create_linear(16, 16, 26, 30);
  if (pressed) {
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.86, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.78, 0.52, 0.14);
  } else {
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.88, 0.92);
  }
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  // Safe to release here: the context holds its own reference to the pattern.
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 1.1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 0.08, 0.06, 0.04);
  cairo_stroke(cr);
}

void RingPath(cairo_t* cr, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, 16, 16, r, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  // The inner circle runs the other way, so the winding numbers cancel and leave a hole. A radius
  // of 9.5 gives a hole of 6.3; `r` must stay above 3.2.
  cairo_arc_negative(cr, 16, 16, r - 3.2, 2 * M_PI, 0);
}

void RingCursor(Canvas& c, bool pressed) {
  double r = pressed ? 7.5 : 9.5;
  ShadowedFill(c, RingPath, r, [](cairo_t* cr) {
    SetGold(cr, 6, 6, 26, 26, 1.05);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.02, 0.9);
    cairo_stroke(cr);
  });
  // tick marks and a centre dot
  cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(c.cr, 1.6);
  for (int k = 0; k < 4; ++k) {
    double a = k * M_PI / 2;
    // Ticks run from 11 to 14.5 pixels off the centre normally and from 9 to 11 when pressed,
    // inside the 16 available.
    double r0 = r + 1.5, r1 = r + (pressed ? 3.5 : 5.0);
    cairo_move_to(c.cr, 16 + r0 * std::cos(a), 16 + r0 * std::sin(a));
    cairo_line_to(c.cr, 16 + r1 * std::cos(a), 16 + r1 * std::sin(a));
  }
  cairo_set_source_rgb(c.cr, 0.96, 0.86, 0.55);
  cairo_stroke(c.cr);
  cairo_arc(c.cr, 16, 16, pressed ? 2.2 : 1.6, 0, 2 * M_PI);
  cairo_set_source_rgb(c.cr, pressed ? 1.0 : 0.95, pressed ? 0.35 : 0.92, pressed ? 0.25 : 0.85);
  cairo_fill(c.cr);
}

void SparklePath(cairo_t* cr, double rot) {
  cairo_new_path(cr);
  // The rotation also selects the size: the turned, pressed star has the shorter points.
  StarPath(cr, 16, 16, rot > 0 ? 10.5 : 12.5, 2.6, 4, rot);
}

void SparkleCursor(Canvas& c, bool pressed) {
  // glow
  cairo_pattern_t* g = cairo_pattern_create_radial(16, 16, 0, 16, 16, 13);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.75, pressed ? 0.85 : 0.6);
  // Fades to nothing at radius 13, and gradients extend their last stop, so painting the whole
  // canvas leaves the corners transparent.
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.4, 0);
  cairo_set_source(c.cr, g);
  cairo_paint(c.cr);
  cairo_pattern_destroy(g);
  ShadowedFill(c, SparklePath, pressed ? M_PI / 4 : 0, [](cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_radial(16, 16, 0, 16, 16, 12);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.9, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.6, 0.2);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, 0.7);
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.02, 0.8);
    cairo_stroke(cr);
  });
  if (pressed) {  // a small second star
    // Left unturned, so its points fall between those of the main star, which is turned by 45
    // degrees.
    StarPath(c.cr, 16, 16, 6, 1.6, 4, 0);
    cairo_set_source_rgb(c.cr, 1, 1, 1);
    cairo_fill(c.cr);
  }
}

void Cursors(const std::string& root) {
  {
    Canvas c(kSize, kSize);
    RingCursor(c, false);
    Save(root, "cursor", c);
  }
  {
    Canvas c(kSize, kSize);
    RingCursor(c, true);
    Save(root, "select", c);
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    Canvas c(kSize, kSize);
    // ShadowedFill takes plain function pointers, so the lambdas cannot capture `pressed`; one is
    // chosen for each state instead.
    ShadowedFill(c, ArrowPath, pressed ? 0.6 : 0.0,
                 pressed ? [](cairo_t* cr) { ArrowFill(cr, true); } : [](cairo_t* cr) { ArrowFill(cr, false); });
    Save(root, pressed ? "ardn" : "arcur", c);
  }
  for (int pressed = 0; pressed < 2; ++pressed) {
    Canvas c(kSize, kSize);
    SparkleCursor(c, pressed);
    Save(root, pressed ? "strdn" : "strcur", c);
  }
}

GeneratorRegistrar reg("cursors", 0, Cursors);

}  // namespace
