// Painters for the location scenes: tables, pay card, windows, fireplaces, candles, clocks, skies.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "draw.h"
#include "image16.h"

struct TablePalette {
  uint32_t felt;        // cloth of the card table
  uint32_t woodDark, woodLight;
  uint32_t paper;       // pay card and plaques
  uint32_t ink;         // printed text on paper
  uint32_t wall;        // behind the scenery of the grid game
  uint32_t seed;
};

// The grid game's table: felt on the left, wooden rails, the scenery panel on the right (left
// empty for the caller: x 492..800, y 0..392), the pay card and the bottom rail with labels.
void PaintGridTable(Canvas& c, const TablePalette& p);
// The patience table: felt over the whole screen, a wooden frame and the score plaque.
void PaintPatienceTable(Canvas& c, const TablePalette& p);

// A window onto the night: frame, sill, sky gradient; `content` draws the view (clipped to the
// glass, coordinates of the canvas).
void PaintWindow(cairo_t* cr, double x, double y, double w, double h, uint32_t frame, uint32_t skyTop,
                 uint32_t skyBottom, const std::function<void(cairo_t*)>& content);
// Candle body standing with its wick top at (x, y) (flame drawn by the animation).
void PaintCandle(cairo_t* cr, double x, double y, double height, uint32_t wax);
// One flame frame (colour on transparent) for phase t in [0, 1), centred at the wick (cx, cy).
void PaintFlame(cairo_t* cr, double cx, double cy, double size, double t, uint32_t seed);
// Clock face (no hands) centred at (cx, cy).
void PaintClockFace(cairo_t* cr, double cx, double cy, double r, uint32_t rim, uint32_t face);
void PaintClockHands(cairo_t* cr, double cx, double cy, double r, double hours, double minutes, double seconds);
// Stone fireplace with an empty hearth opening; returns nothing (flames are animated).
void PaintFireplace(cairo_t* cr, double x, double y, double w, double h, uint32_t stone);
// Glow of radius r (colour with alpha falling off) centred at (cx, cy).
void Glow(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha);
// Crescent or full moon.
void PaintMoon(cairo_t* cr, double cx, double cy, double r);
// Scattered stars inside the rectangle.
void PaintStars(cairo_t* cr, double x, double y, double w, double h, int count, uint32_t seed);

// Pixels of a canvas region as a new canvas (for opaque animation frames cut from a backdrop).
std::vector<uint32_t> CopyRegion(Canvas& c, int x, int y, int w, int h);
void PasteRegion(Canvas& dst, const std::vector<uint32_t>& px, int w, int h);
// The top-left pixel of a backdrop is the key of the location picker's dimming: give it a value
// that no other pixel has, so every pixel of the preview darkens.
void MakeCornerUnique(Image16& img);
