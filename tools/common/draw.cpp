// Drawing helpers for the content generators: cairo canvases, DejaVu faces, suit shapes, noise.
#include "draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

// Wraps a 32-bit cairo image and its context, and supplies the text, shape, noise and blur
// routines that draw on them. The path functions only append to the context's current path, so the
// caller sets a colour and fills or strokes afterwards. Text calls use whatever font UseFont last
// set on that context. Loaded faces are shared by the whole process behind a mutex, while the
// noise functions keep no state and repeat exactly for the same arguments.
Canvas::Canvas(int w, int h) : width(w), height(h) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cr = cairo_create(surface);
}
Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

namespace {
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
const char* FaceFile(Face f) {
  switch (f) {
    case Face::Sans: return "DejaVuSans.ttf";
    case Face::SansBold: return "DejaVuSans-Bold.ttf";
    case Face::SansCondBold: return "DejaVuSansCondensed-Bold.ttf";
    case Face::Serif: return "DejaVuSerif.ttf";
    case Face::SerifBold: return "DejaVuSerif-Bold.ttf";
    case Face::SerifBoldItalic: return "DejaVuSerif-BoldItalic.ttf";
    case Face::SerifCondBold: return "DejaVuSerifCondensed-Bold.ttf";
    case Face::Mono: return "DejaVuSansMono.ttf";
    case Face::MonoBold: return "DejaVuSansMono-Bold.ttf";
  }
  return "DejaVuSans.ttf";
}
std::mutex gFontMutex;
FT_Library gFt = nullptr;
// Indexed by the integer value of Face, so a face with a value of 9 or more needs a larger array.
cairo_font_face_t* gFaces[9] = {};
}  // namespace

// The lock is held through the whole load, so threads asking for the same face at once open it
// only once. The cache keeps its reference: callers must not destroy the returned face. A missing
// font ends the process.
cairo_font_face_t* FontFace(Face f) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  int i = int(f);
  if (!gFaces[i]) {
    if (!gFt && FT_Init_FreeType(&gFt)) { std::fprintf(stderr, "tavro-mkdata: FreeType failed\n"); std::exit(1); }
    std::string path = std::string(kFontDir) + FaceFile(f);
    FT_Face face;
    if (FT_New_Face(gFt, path.c_str(), 0, &face)) {
      std::fprintf(stderr, "tavro-mkdata: missing font %s (install fonts-dejavu-core / fonts-dejavu-extra)\n", path.c_str());
      std::exit(1);
    }
    // Cairo does not take ownership of the FreeType face, which must stay open as long as the
    // cairo face is in use; here both live until the process ends.
    gFaces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
  }
  return gFaces[i];
}

void UseFont(cairo_t* cr, Face f, double px) {
  cairo_set_font_face(cr, FontFace(f));
  cairo_set_font_size(cr, px);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  // With hinting off for outlines and metrics, glyph advances are not rounded to whole pixels, so
  // text measures in proportion to its size.
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

double TextAdvance(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}
double ShowText(cairo_t* cr, const std::string& text, double x, double y) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
  return TextAdvance(cr, text);
}
double ShowTextCentred(cairo_t* cr, const std::string& text, double cx, double y) {
  // Centres on the advance, not on the inked area: an advance of 30 around cx = 100 starts at x =
  // 85. As in ShowText, y is the baseline.
  double a = TextAdvance(cr, text);
  cairo_move_to(cr, cx - a / 2, y);
  cairo_show_text(cr, text.c_str());
  return a;
}

void SetRgb(cairo_t* cr, uint32_t rgb, double alpha) {
  // Unpacks 0xRRGGBB: 0xFF8000 gives 1.0, about 0.502 and 0. Bits above the low 24 are ignored.
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starting a new sub-path keeps cairo from drawing a line from the previous point to the first
  // corner. Each later arc is joined to the one before by a straight edge, so r should not exceed
  // half the shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Style 1 narrows any suit to 86% of its width; style 2 swaps the curves of the heart and diamond
// only. With s = 50, a style 1 heart is 100 * 0.5 * 0.86 = 43 wide. A suit outside 0 to 3 adds no
// shape.
void SuitPath(cairo_t* cr, int suit, double cx, double cy, double s, int style) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s / 100.0, s / 100.0);
  // Coordinates in a 100 x 100 box centred on the origin.
  double slim = style == 1 ? 0.86 : 1.0;
  cairo_scale(cr, slim, 1.0);
  cairo_new_sub_path(cr);
  switch (suit) {
    case 1:  // heart
      if (style == 2) {
        cairo_move_to(cr, 0, 44);
        cairo_curve_to(cr, -30, 18, -50, 2, -50, -18);
        cairo_curve_to(cr, -50, -40, -22, -52, 0, -26);
        cairo_curve_to(cr, 22, -52, 50, -40, 50, -18);
        cairo_curve_to(cr, 50, 2, 30, 18, 0, 44);
      } else {
        cairo_move_to(cr, 0, 46);
        cairo_curve_to(cr, -8, 30, -50, 6, -50, -18);
        cairo_curve_to(cr, -50, -42, -18, -52, 0, -28);
        cairo_curve_to(cr, 18, -52, 50, -42, 50, -18);
        cairo_curve_to(cr, 50, 6, 8, 30, 0, 46);
      }
      break;
    case 3:  // diamond
      if (style == 2) {
        cairo_move_to(cr, 0, -50);
        cairo_curve_to(cr, 12, -28, 26, -12, 40, 0);
        cairo_curve_to(cr, 26, 12, 12, 28, 0, 50);
        cairo_curve_to(cr, -12, 28, -26, 12, -40, 0);
        cairo_curve_to(cr, -26, -12, -12, -28, 0, -50);
      } else {
        cairo_move_to(cr, 0, -50);
        cairo_curve_to(cr, 10, -32, 24, -14, 38, 0);
        cairo_curve_to(cr, 24, 14, 10, 32, 0, 50);
        cairo_curve_to(cr, -10, 32, -24, 14, -38, 0);
        cairo_curve_to(cr, -24, -14, -10, -32, 0, -50);
      }
      break;
    case 0: {  // spade: an inverted heart with a stem
      cairo_move_to(cr, 0, -50);
      cairo_curve_to(cr, -10, -30, -50, -12, -48, 12);
      cairo_curve_to(cr, -46, 34, -16, 38, -4, 20);
      cairo_curve_to(cr, -6, 34, -12, 44, -22, 50);
      cairo_line_to(cr, 22, 50);
      cairo_curve_to(cr, 12, 44, 6, 34, 4, 20);
      cairo_curve_to(cr, 16, 38, 46, 34, 48, 12);
      cairo_curve_to(cr, 50, -12, 10, -30, 0, -50);
      cairo_close_path(cr);
      break;
    }
    case 2: {  // club: three lobes and a stem
      // The lobes, stem and small central disc overlap and all run in the same direction, so
      // cairo's default winding rule fills them as one shape. An even-odd fill would leave holes
      // where they overlap. The disc closes the gap between the lobes.
      cairo_arc(cr, 0, -26, 23, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, -25, 10, 23, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 25, 10, 23, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_move_to(cr, -6, -6);
      cairo_line_to(cr, 6, -6);
      cairo_curve_to(cr, 6, 24, 12, 42, 22, 50);
      cairo_line_to(cr, -22, 50);
      cairo_curve_to(cr, -12, 42, -6, 24, -6, -6);
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 4, 14, 0, 2 * M_PI);
      break;
    }
  }
  cairo_close_path(cr);
  // Restoring brings back the caller's matrix but not the old path, which is outside cairo's saved
  // state, so the shape stays where it was placed.
  cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Vertices alternate between ro and ri, starting straight up when rot is 0. Five points give
    // ten vertices 36 degrees apart.
    double a = rot - M_PI / 2 + i * M_PI / points;
    double r = (i & 1) ? ri : ro;
    if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

double HashUnit(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13; h *= 0x5bd1e995u; h ^= h >> 15;
  // Keeps 24 bits and divides by 2^24, so the result can be 0 but never reaches 1.
  return (h & 0xFFFFFF) / double(0x1000000);
}

double ValueNoise(double x, double y, double cell, uint32_t seed) {
  double fx = x / cell, fy = y / cell;
  double ix = std::floor(fx), iy = std::floor(fy);
  double tx = fx - ix, ty = fy - iy;
  // Smoothstep weights flatten the slope at the lattice lines, which hides the cell edges: 0.25
  // becomes 0.0625 * 2.5 = 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Going through int32_t lets negative cells wrap predictably: cell -1 becomes 0xFFFFFFFF, and X
  // + 1 then gives 0, the corner it shares with cell 0.
  uint32_t X = uint32_t(int32_t(ix)), Y = uint32_t(int32_t(iy));
  double a = HashUnit(X, Y, seed), b = HashUnit(X + 1, Y, seed);
  double c = HashUnit(X, Y + 1, seed), d = HashUnit(X + 1, Y + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double Fbm(double x, double y, double cell, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // A different seed per octave stops the finer layers from being shrunken copies of the first.
    sum += amp * ValueNoise(x, y, cell, seed + uint32_t(o) * 7919u);
    norm += amp;
    amp *= 0.5;
    cell *= 0.5;
  }
  // Dividing by the summed weights (0.875 for three octaves) keeps the result in the range of one
  // noise layer. Octaves must be at least 1, or this is 0 / 0.
  return sum / norm;
}

// Three box blurs in each direction approximate a Gaussian, at a cost per pixel that does not grow
// with r. The surface must have four bytes per pixel.
void BlurSurface(cairo_surface_t* s, int r) {
  if (r <= 0) return;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  uint8_t* d = cairo_image_surface_get_data(s);
  std::vector<int> tmp(size_t(std::max(w, h)) * 4);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {  // horizontal
      uint8_t* row = d + size_t(y) * stride;
      for (int x = 0; x < w; ++x) for (int c = 0; c < 4; ++c) tmp[x * 4 + c] = row[x * 4 + c];
      for (int c = 0; c < 4; ++c) {
        int acc = 0;
        // Sums the 2r + 1 samples around x = 0, repeating the edge pixel outside the image: r = 2
        // takes pixels 0, 0, 0, 1, 2. The copy in tmp is needed because the row is overwritten as
        // the window moves.
        for (int k = -r; k <= r; ++k) acc += tmp[std::clamp(k, 0, w - 1) * 4 + c];
        for (int x = 0; x < w; ++x) {
          row[x * 4 + c] = uint8_t(acc / (2 * r + 1));
          // Slides the window by one: at x = 0 with r = 2 it adds pixel 3 and drops one pixel 0,
          // leaving 0, 0, 1, 2, 3.
          acc += tmp[std::clamp(x + r + 1, 0, w - 1) * 4 + c] - tmp[std::clamp(x - r, 0, w - 1) * 4 + c];
        }
      }
    }
    for (int x = 0; x < w; ++x) {  // vertical
      for (int y = 0; y < h; ++y) for (int c = 0; c < 4; ++c) tmp[y * 4 + c] = d[size_t(y) * stride + x * 4 + c];
      for (int c = 0; c < 4; ++c) {
        int acc = 0;
        for (int k = -r; k <= r; ++k) acc += tmp[std::clamp(k, 0, h - 1) * 4 + c];
        for (int y = 0; y < h; ++y) {
          d[size_t(y) * stride + x * 4 + c] = uint8_t(acc / (2 * r + 1));
          acc += tmp[std::clamp(y + r + 1, 0, h - 1) * 4 + c] - tmp[std::clamp(y - r, 0, h - 1) * 4 + c];
        }
      }
    }
  }
  // Tells cairo the pixels were changed directly; the flush at the start is its counterpart,
  // finishing pending drawing before they are read.
  cairo_surface_mark_dirty(s);
}
