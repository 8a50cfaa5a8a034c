// Procedural surfaces shared by the generators: wood, felt, velvet, brass bevels, vignettes.
#pragma once
#include <cstdint>
#include "draw.h"

// Fills the rectangle with wood grain running along x (or y when `vertical`).
void PaintWood(Canvas& c, int x, int y, int w, int h, uint32_t dark, uint32_t light, uint32_t seed,
               bool vertical = false);
// Fills the rectangle with a fine-grained cloth of the base colour (felt, velvet, baize).
void PaintCloth(Canvas& c, int x, int y, int w, int h, uint32_t base, double grain, uint32_t seed);
// Darkens towards the edges of the canvas region (strength 0..1).
void Vignette(Canvas& c, int x, int y, int w, int h, double strength);
// A brass strip: rounded rectangle outline of `width` with a metallic gradient.
void BrassFrame(cairo_t* cr, double x, double y, double w, double h, double r, double width);
// Gold linear gradient source across (x0,y0)-(x1,y1).
void SetGold(cairo_t* cr, double x0, double y0, double x1, double y1, double bright = 1.0);
// Sets the source to the colour mixed from two 0xRRGGBB values (t 0..1).
uint32_t MixRgb(uint32_t a, uint32_t b, double t);
