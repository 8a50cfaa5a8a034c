// Pieces shared by the menu generators: the wooden panel with a brass-trimmed cloth inset.
#include "menu_art.h"

#include "textures.h"

// Builds the layered backgrounds and lettering that the menu generators draw on. PaintPanel lays
// wood first and cloth over it, then puts the brass frame across the seam; the other helpers add
// to whatever the context already holds. They leave their last colour and line width set, except
// GoldTitle, which restores those.
void PaintPanel(Canvas& c, int border, uint32_t cloth, uint32_t seed) {
  PaintWood(c, 0, 0, c.width, c.height, 0x2a140a, 0x6e3c1e, seed);
  cairo_t* cr = c.cr;
  // bevel of the outer edge
  cairo_set_line_width(cr, 2);
  cairo_rectangle(cr, 1, 1, c.width - 2, c.height - 2);
  cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.25);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0.5, 0.5, c.width - 1, c.height - 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  int ix = border, iy = border, iw = c.width - 2 * border, ih = c.height - 2 * border;
  Canvas inner(iw, ih);
  // The cloth gets another seed than the wood, so the two textures do not share one random
  // pattern.
  PaintCloth(inner, 0, 0, iw, ih, cloth, 0.10, seed + 17);
  Vignette(inner, 0, 0, iw, ih, 0.45);
  cairo_set_source_surface(cr, inner.surface, ix, iy);
  cairo_rectangle(cr, ix, iy, iw, ih);
  cairo_fill(cr);
  // inner shadow along the top and left edges of the inset
  cairo_pattern_t* p = cairo_pattern_create_linear(0, iy, 0, iy + 10);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_rectangle(cr, ix, iy, iw, 10);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Starts 2.5 pixels outside the cloth and is 5 larger each way, which hides the seam.
  BrassFrame(cr, ix - 2.5, iy - 2.5, iw + 5, ih + 5, 3, 3);
}

void GoldTitle(cairo_t* cr, const std::string& text, Face face, double px, double cx, double y) {
  UseFont(cr, face, px);
  // The width depends on the current font, so UseFont has to come first.
  double a = TextAdvance(cr, text);
  cairo_save(cr);
  cairo_move_to(cr, cx - a / 2 + 1.5, y + 2);
  cairo_text_path(cr, text.c_str());
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_fill(cr);
  cairo_move_to(cr, cx - a / 2, y);
  cairo_text_path(cr, text.c_str());
  // The gradient follows the letter height: for 30 px text at y = 58 it runs from 34 to 61.
  SetGold(cr, 0, y - px * 0.8, 0, y + px * 0.1, 1.1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, px > 30 ? 1.0 : 0.6);
  cairo_set_source_rgba(cr, 0.25, 0.13, 0.02, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Well(cairo_t* cr, double x, double y, double w, double h, double r) {
  RoundedRect(cr, x, y, w, h, r);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);
  // Stops r short of both ends, where the rounded corners begin.
  cairo_move_to(cr, x + r, y + h + 0.5);
  cairo_line_to(cr, x + w - r, y + h + 0.5);
  cairo_set_source_rgba(cr, 1, 0.9, 0.7, 0.18);
  cairo_stroke(cr);
}

void SuitOrnament(cairo_t* cr, double cx, double cy, double size, double gap) {
  const uint32_t colours[4] = {0xe8d8b0, 0xc8402e, 0xe8d8b0, 0xc8402e};
  for (int k = 0; k < 4; ++k) {
    // Offsets are -1.5, -0.5, 0.5 and 1.5 gaps: cx 190 and gap 14 give 169, 183, 197 and 211.
    double x = cx + (k - 1.5) * gap;
    SuitPath(cr, k, x + 1, cy + 1, size);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    SuitPath(cr, k, x, cy, size);
    SetRgb(cr, colours[k]);
    cairo_fill(cr);
  }
}
