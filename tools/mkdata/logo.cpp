// Generator "logo": the shared logo and its mask, drawn top-right in Tavro, bottom-right in Solitaire.
#include <cmath>
#include <string>

#include "draw.h"
#include "generators.h"
#include "image16.h"
#include "surfaces.h"
#include "textures.h"

namespace {

// Paints the backing, the cards and the gold lettering onto one canvas in that order, each layer
// covering the one before. That surface is then written twice, as colour and as its mask, so the
// two files match pixel for pixel. The static registrar below hands the function to main under the
// name "logo".
void Logo(const std::string& root) {
  const int w = 176, h = 62;
  Canvas c(w, h);
  cairo_t* cr = c.cr;
  // soft dark backing so the mark reads on any scene
  Canvas back(w, h);
  RoundedRect(back.cr, 6, 6, w - 12, h - 12, 16);
  cairo_set_source_rgba(back.cr, 0.02, 0.02, 0.03, 0.55);
  cairo_fill(back.cr);
  // The backing has its own canvas, so the blur softens its edges without touching the canvas that
  // holds the mark.
  BlurSurface(back.surface, 4);
  cairo_set_source_surface(cr, back.surface, 0, 0);
  cairo_paint(cr);
  // a fan of three cards
  for (int k = 0; k < 3; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 34, 50);
    // Angles are -0.32, 0 and 0.32 radians. The cards end 8 pixels above the pivot, so they spread
    // like a held hand.
    cairo_rotate(cr, (k - 1) * 0.32);
    RoundedRect(cr, -10 + 1, -36 + 1.5, 20, 28, 3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    RoundedRect(cr, -10, -36, 20, 28, 3);
    cairo_set_source_rgb(cr, 0.98, 0.96, 0.9);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_set_source_rgb(cr, 0.35, 0.28, 0.2);
    cairo_stroke(cr);
    // Cards 0, 1 and 2 show suits 0, 1 and 3.
    SuitPath(cr, k == 1 ? 1 : (k == 0 ? 0 : 3), 0, -22, 12);
    if (k == 0) cairo_set_source_rgb(cr, 0.1, 0.1, 0.12);
    else cairo_set_source_rgb(cr, 0.78, 0.12, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  UseFont(cr, Face::SerifBoldItalic, 34);
  cairo_move_to(cr, 60 + 1.5, 42 + 2);
  cairo_text_path(cr, "Tavro");
  cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
  cairo_fill(cr);
  cairo_move_to(cr, 60, 42);
  cairo_text_path(cr, "Tavro");
  SetGold(cr, 0, 16, 0, 44, 1.15);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.8);
  cairo_set_source_rgba(cr, 0.3, 0.16, 0.02, 0.9);
  cairo_stroke(cr);
  cairo_move_to(cr, 64, 50.5);
  cairo_line_to(cr, 160, 50.5);
  SetGold(cr, 64, 0, 160, 0, 1.0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  WriteTga(root + "/bkdrops/logo", SurfaceStraightColour(c.surface));
  WriteTga(root + "/bkdrops/logoa", SurfaceAlpha(c.surface));
}

GeneratorRegistrar reg("logo", 0, Logo);

}  // namespace
