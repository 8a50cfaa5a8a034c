// Animation frames for the location scenes: flames, glows, smoke, sparks, tokens, suits, fireflies.
#include "scene_sprites.h"

#include <cmath>

#include "location_art.h"
#include "surfaces.h"
#include "textures.h"

// Renders animations as lists of images. Three builders make the canvases and call a painter once
// per frame with its index and a phase t = k / count; the Paint functions below draw a single
// frame for such a t. As t stays below 1, a looping painter does not show its first frame twice.
// AlphaPairs returns colour and mask in turn, two images per frame, and callers depend on that
// order.
std::vector<Image16> AlphaPairs(int w, int h, int count, const std::function<void(cairo_t*, int, double)>& paint) {
  std::vector<Image16> out;
  for (int k = 0; k < count; ++k) {
    Canvas c(w, h);
    paint(c.cr, k, double(k) / count);
    out.push_back(SurfaceStraightColour(c.surface));
    out.push_back(SurfaceAlphaDithered(c.surface));
  }
  return out;
}

// Returns count + 1 images: one colour picture, then a mask per frame. It suits effects whose
// colours stay the same while their shape or strength changes.
std::vector<Image16> ColourThenAlphas(int w, int h, int count, const std::function<void(cairo_t*)>& colour,
                                      const std::function<void(cairo_t*, int, double)>& alpha) {
  std::vector<Image16> out;
  Canvas c(w, h);
  colour(c.cr);
  Image16 col = SurfaceColour(c.surface);
  out.push_back(col);
  for (int k = 0; k < count; ++k) {
    Canvas a(w, h);
    alpha(a.cr, k, double(k) / count);
    out.push_back(SurfaceAlphaDithered(a.surface));
  }
  return out;
}

// Returns one finished picture per frame, with the backdrop already in it and no mask. The region
// is copied once and pasted afresh for each frame, so paint from one frame does not build up in
// the next.
std::vector<Image16> OpaqueFrames(Canvas& backdrop, int x, int y, int w, int h, int count,
                                  const std::function<void(cairo_t*, int, double)>& paint) {
  std::vector<uint32_t> region = CopyRegion(backdrop, x, y, w, h);
  std::vector<Image16> out;
  for (int k = 0; k < count; ++k) {
    Canvas c(w, h);
    PasteRegion(c, region, w, h);
    cairo_save(c.cr);
    // Backdrop point (x, y) lands on the canvas origin, and anything painted outside the region is
    // clipped away.
    cairo_translate(c.cr, -x, -y);  // paint in backdrop coordinates
    paint(c.cr, k, double(k) / count);
    cairo_restore(c.cr);
    out.push_back(SurfaceColour(c.surface));
  }
  return out;
}

// Runs once rather than looping: everything has faded out as t nears 1. The hash values do not
// depend on t, so each blob keeps its direction and relative size from frame to frame.
void PaintPuff(cairo_t* cr, double w, double h, double t, uint32_t tint, uint32_t seed) {
  tint = MixRgb(tint, 0xffffff, 0.35);
  double cx = w / 2, cy = h / 2;
  // The square root makes the puff burst open and then slow down: at t = 0.25 it already has 0.625
  // of its full spread.
  double grow = 0.25 + 0.75 * std::sqrt(t);
  double fade = 1.0 - t;
  for (int k = 0; k < 9; ++k) {
    double a = k * 2 * M_PI / 9 + HashUnit(k, 1, seed) * 0.6;
    double d = (w * 0.22) * grow * (0.7 + 0.5 * HashUnit(k, 2, seed));
    double r = (w * 0.16) * (0.6 + 0.6 * grow) * (0.8 + 0.4 * HashUnit(k, 3, seed));
    Glow(cr, cx + d * std::cos(a), cy + d * std::sin(a) - t * h * 0.1, r, tint, 0.75 * fade);
  }
  // The squared fade lets the bright core die before the cloud: at t = 0.5 it is down to a
  // quarter, the blobs to a half.
  Glow(cr, cx, cy, w * 0.3 * grow, MixRgb(tint, 0xffffff, 0.5), 0.6 * fade * fade);
  // a few bright motes
  for (int k = 0; k < 6; ++k) {
    double a = HashUnit(k, 4, seed) * 2 * M_PI, d = w * 0.42 * grow * (0.5 + 0.5 * HashUnit(k, 5, seed));
    cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a), 1.2, 0, 2 * M_PI);
    SetRgb(cr, 0xfff4d0, fade);
    cairo_fill(cr);
  }
}

void PaintSpark(cairo_t* cr, double w, double h, double t, uint32_t tint) {
  double fade = 1.0 - t;
  Glow(cr, w / 2, h / 2, w * 0.5 * (1 - 0.4 * t), tint, 0.8 * fade);
  // Shrinks with the fade, while the added 1 keeps the star from collapsing to a point.
  StarPath(cr, w / 2, h / 2, w * 0.4 * fade + 1, 0.8, 4, t * 1.5);
  SetRgb(cr, 0xffffff, fade);
  cairo_fill(cr);
}

void PaintCoin(cairo_t* cr, double w, double h, double t) {
  double cx = w / 2, cy = h / 2, r = w * 0.36;
  double sx = std::cos(t * 2 * M_PI);  // spinning: the face narrows to its edge and back
  Glow(cr, cx, cy, w * 0.5, 0xffd870, 0.5);
  // The lower limit keeps a sliver of the edge in view and avoids a zero scale, which cairo
  // rejects as an invalid matrix.
  double ew = std::max(0.08, std::abs(sx));
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, ew, 1);
  cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
  // The path survives the restore, so the ellipse is kept while gradient and line width are
  // applied unsqueezed.
  cairo_restore(cr);
  // A negative cosine means the back faces the viewer, which is drawn darker.
  SetGold(cr, cx - r, cy - r, cx + r, cy + r, sx > 0 ? 1.15 : 0.9);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, ew, 1);
  cairo_arc(cr, 0, 0, r * 0.8, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_line_width(cr, 1.2);
  SetRgb(cr, 0x7a5010, 0.8);
  cairo_stroke(cr);
  // The star is left out when the coin is nearly edge-on.
  if (ew > 0.3) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, ew, 1);
    StarPath(cr, 0, 0, r * 0.5, r * 0.22, 5, 0);
    cairo_restore(cr);
    SetRgb(cr, 0x8a5a10, 0.85);
    cairo_fill(cr);
  }
  // glints
  double g = std::fmod(t * 3, 1.0);
  // Three times per turn the glint shrinks from 6 to 1 while fading out.
  StarPath(cr, cx + r * 0.5, cy - r * 0.6, 5 * (1 - g) + 1, 0.7, 4, 0);
  SetRgb(cr, 0xffffff, 1 - g);
  cairo_fill(cr);
}

void PaintScoreSuit(cairo_t* cr, double w, double h, double t, int suit) {
  double cx = w / 2, cy = h / 2;
  // One full sine per cycle, between 0.88 and 1.12, so the last frame leads smoothly into the
  // first.
  double pulse = 1.0 + 0.12 * std::sin(t * 2 * M_PI);
  uint32_t glow = (suit & 1) ? 0xff6050 : 0xfff0c0;
  Glow(cr, cx, cy, w * 0.5, glow, 0.55);
  SuitPath(cr, suit, cx, cy, w * 0.52 * pulse);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.0);
  if (suit & 1) SetRgb(cr, 0xe02828);
  else SetRgb(cr, 0x202028);
  cairo_fill_preserve(cr);
  SetGold(cr, 0, 0, w, h, 1.1);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  for (int k = 0; k < 3; ++k) {
    // 2.1 radians is about a third of a circle, so the three stars circle the suit evenly spaced.
    double a = t * 2 * M_PI + k * 2.1;
    StarPath(cr, cx + w * 0.36 * std::cos(a), cy + h * 0.36 * std::sin(a), 3.5, 0.8, 4, 0);
    SetRgb(cr, 0xffffff, 0.9);
    cairo_fill(cr);
  }
}

void PaintFireflies(cairo_t* cr, double w, double h, double t, int count, uint32_t seed) {
  for (int k = 0; k < count; ++k) {
    double px = HashUnit(k, 1, seed), py = HashUnit(k, 2, seed), ph = HashUnit(k, 3, seed);
    // Position and blink use whole multiples of this angle, so the motion closes after one cycle,
    // while ph keeps the flies out of step.
    double a = (t + ph) * 2 * M_PI;
    // The 8 pixel margin is larger than the sway of 7 across and 4 down.
    double x = 8 + px * (w - 16) + std::sin(a) * 7, y = 8 + py * (h - 16) + std::sin(a * 2 + 1) * 4;
    double blink = 0.5 + 0.5 * std::sin(a * 1 + ph * 9);
    Glow(cr, x, y, 6, 0xc8ff70, 0.9 * blink);
    cairo_arc(cr, x, y, 1.1, 0, 2 * M_PI);
    SetRgb(cr, 0xf8ffd0, blink);
    cairo_fill(cr);
  }
}

void PaintSteam(cairo_t* cr, double w, double h, double t, uint32_t seed) {
  for (int k = 0; k < 3; ++k) {
    // The three wisps run a third of a cycle apart, each rising from h - 4 towards 6.
    double ph = std::fmod(t + k / 3.0, 1.0);
    double x = w / 2 + std::sin((ph + k) * 5) * 5 + (k - 1) * 5, y = h - 4 - ph * (h - 10);
    // Opacity is zero at both ends of the rise, which hides the jump from the top back to the
    // bottom.
    Glow(cr, x, y, 5 + ph * 8, 0xf0f0f0, 0.55 * std::sin(ph * M_PI));
  }
  (void)seed;
}

void PaintHearthFire(cairo_t* cr, double w, double h, double t, uint32_t seed) {
  // Painted first so that the flames stand in front of the ember light.
  Glow(cr, w / 2, h - 6, w * 0.55, 0xff8020, 0.45);
  for (int k = 0; k < 5; ++k) {
    double x = w * (0.2 + 0.15 * k);
    double size = h * (0.45 + 0.4 * HashUnit(k, 1, seed)) * (k == 2 ? 1.2 : 1.0);
    // Each flame starts at its own point of the cycle, so the five do not flicker in unison yet
    // still loop together.
    double ph = std::fmod(t + HashUnit(k, 2, seed), 1.0);
    PaintFlame(cr, x, h - 4, size, ph, seed + k);
  }
}
