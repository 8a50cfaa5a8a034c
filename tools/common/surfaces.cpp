// Cairo surfaces to 16-bit RGB555 pictures for tavro-mkdata: composited, keyed, alpha masks, straight colour.
#include "surfaces.h"

#include <cairo.h>

#include <algorithm>

namespace {
// Rounds an 8-bit channel to five bits (nearest, not truncating).
inline int To5(int c) { return std::min(31, (c * 31 + 127) / 255); }
inline uint16_t Pack5(int r5, int g5, int b5) { return uint16_t((r5 << 10) | (g5 << 5) | b5); }

// A picture of the surface's size whose pixel (x, y) is fn(x, y, premultiplied ARGB of the surface).
template <class Fn>
Image16 MapSurface(cairo_surface_t* s, Fn fn) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  Image16 img(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) img.at(x, y) = fn(x, y, row[x]);
  }
  return img;
}
}  // namespace

Image16 SurfaceColour(cairo_surface_t* s, int ur, int ug, int ub) {
  return MapSurface(s, [&](int, int, uint32_t p) {
    int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    r += ur * (255 - a) / 255; g += ug * (255 - a) / 255; b += ub * (255 - a) / 255;
    return Pack5(To5(std::min(r, 255)), To5(std::min(g, 255)), To5(std::min(b, 255)));
  });
}

Image16 SurfaceColourKeyed(cairo_surface_t* s, uint16_t key, int ur, int ug, int ub, int minAlpha) {
  Image16 img = SurfaceColour(s, ur, ug, ub);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < img.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      if (int(row[x] >> 24) < minAlpha) img.at(x, y) = key;
      else if (img.at(x, y) == key) img.at(x, y) = key ^ 1;  // never key by accident
    }
  }
  return img;
}

Image16 SurfaceAlpha(cairo_surface_t* s) {
  return MapSurface(s, [](int, int, uint32_t p) {
    int a5 = To5(int(p >> 24));
    return Pack5(a5, a5, a5);
  });
}

Image16 SurfaceAlphaDithered(cairo_surface_t* s) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return MapSurface(s, [](int x, int y, uint32_t p) {
    int a = int(p >> 24);
    // a * 31 / 255 with the fraction decided by the threshold map
    int scaled = a * 31 * 16 / 255;
    int a5 = std::min(31, scaled / 16 + ((scaled % 16) > kBayer[y & 3][x & 3] ? 1 : 0));
    if (a == 0) a5 = 0;
    return Pack5(a5, a5, a5);
  });
}

Image16 SurfaceStraightColour(cairo_surface_t* s) {
  return MapSurface(s, [](int, int, uint32_t p) -> uint16_t {
    int a = p >> 24;
    if (a < 5) return 0;  // alpha 0 at five bits: leave it black (the key)
    int r = ((p >> 16) & 255) * 255 / a, g = ((p >> 8) & 255) * 255 / a, b = (p & 255) * 255 / a;
    return Pack5(To5(std::min(r, 255)), To5(std::min(g, 255)), To5(std::min(b, 255)));
  });
}

