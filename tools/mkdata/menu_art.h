// Pieces shared by the menu generators: the wooden panel with a brass-trimmed cloth inset.
#pragma once
#include <string>
#include "draw.h"

// Paints a framed panel over the whole canvas: wood border of `border` pixels, brass trim,
// dark cloth inside. `seed` varies the grain.
void PaintPanel(Canvas& c, int border, uint32_t cloth, uint32_t seed);
// Engraved gold title centred on cx with its baseline at y.
void GoldTitle(cairo_t* cr, const std::string& text, Face face, double px, double cx, double y);
// A recessed well (darker, inner shadow, thin light lower edge).
void Well(cairo_t* cr, double x, double y, double w, double h, double r);
// Row of four suit ornaments centred on cx.
void SuitOrnament(cairo_t* cr, double cx, double cy, double size, double gap);
