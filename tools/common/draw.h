// Drawing helpers for the content generators: cairo canvases, DejaVu faces, suit shapes, noise.
#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>

// An ARGB32 cairo surface with its context; cleared to transparent.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  int width, height;
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) + size_t(y) * cairo_image_surface_get_stride(surface)); }
};

enum class Face { Sans, SansBold, SansCondBold, Serif, SerifBold, SerifBoldItalic, SerifCondBold, Mono, MonoBold };
// A DejaVu face loaded through FreeType (shared, thread-safe after the first call).
cairo_font_face_t* FontFace(Face f);
// Selects the face at a pixel size with grey antialiasing and no hinting (deterministic).
void UseFont(cairo_t* cr, Face f, double px);
// Draws text with its left end at x, baseline y; returns the advance.
double ShowText(cairo_t* cr, const std::string& text, double x, double y);
// Draws text centred on x (by advance); returns the advance.
double ShowTextCentred(cairo_t* cr, const std::string& text, double cx, double y);
double TextAdvance(cairo_t* cr, const std::string& text);

void SetRgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0);  // 0xRRGGBB
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

// Suit shapes (0 spade, 1 heart, 2 club, 3 diamond) as a path filling a box of size s
// centred on (cx, cy); `style` 0 classic, 1 slim, 2 rounded.
void SuitPath(cairo_t* cr, int suit, double cx, double cy, double s, int style = 0);
// Five-pointed star path.
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points = 5, double rot = 0);

// Deterministic value noise in [0, 1): integer hash, bilinear cells of `cell` pixels.
double HashUnit(uint32_t x, uint32_t y, uint32_t seed);
double ValueNoise(double x, double y, double cell, uint32_t seed);
// Fractal noise of `octaves` layers, result roughly in [0, 1).
double Fbm(double x, double y, double cell, int octaves, uint32_t seed);

// Blurs the alpha-premultiplied surface in place with a box blur of radius r (three passes).
void BlurSurface(cairo_surface_t* s, int r);
