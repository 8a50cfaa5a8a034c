// Animation frames for the location scenes: flames, glows, smoke, sparks, tokens, suits, fireflies.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "draw.h"
#include "image16.h"

// Frames of an alpha set drawn by `paint` (phase k / count) on transparent canvases of w x h:
// colour, alpha, colour, alpha... (the 2DTRANSANIM layout).
std::vector<Image16> AlphaPairs(int w, int h, int count, const std::function<void(cairo_t*, int, double)>& paint);
// One colour frame and `count` alpha frames (the 2DTRANS2ANIM layout): the colour is painted once
// by `colour`, the alpha of frame k by `alpha`.
std::vector<Image16> ColourThenAlphas(int w, int h, int count, const std::function<void(cairo_t*)>& colour,
                                      const std::function<void(cairo_t*, int, double)>& alpha);
// Opaque frames (2DANIM) cut from a backdrop region at (x, y) and drawn over by `paint`.
std::vector<Image16> OpaqueFrames(Canvas& backdrop, int x, int y, int w, int h, int count,
                                  const std::function<void(cairo_t*, int, double)>& paint);

// Painters for single frames, in frame coordinates.
void PaintPuff(cairo_t* cr, double w, double h, double t, uint32_t tint, uint32_t seed);
void PaintSpark(cairo_t* cr, double w, double h, double t, uint32_t tint);
void PaintCoin(cairo_t* cr, double w, double h, double t);
void PaintScoreSuit(cairo_t* cr, double w, double h, double t, int suit);
void PaintFireflies(cairo_t* cr, double w, double h, double t, int count, uint32_t seed);
void PaintSteam(cairo_t* cr, double w, double h, double t, uint32_t seed);
// Several flames in a hearth w wide, base line at y = h - 4.
void PaintHearthFire(cairo_t* cr, double w, double h, double t, uint32_t seed);
