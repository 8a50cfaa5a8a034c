// Packed alpha: the alpha table, packing colour and alpha pictures, drawing packed-alpha images.
#include <cstring>

#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "shell/blocks.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

int AlphaTable[32][32];

namespace {

bool AlphaTableReady = false;

inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// T[31 - a][d] + T[a][s] per channel; the sum never exceeds 31, bit 15 of the result is clear.
inline uint16_t AlphaMix(uint32_t d, uint32_t s, uint32_t a) {
  const int* ts = AlphaTable[a];
  const int* td = AlphaTable[31 - a];
  uint32_t r = uint32_t(td[(d >> 10) & 31] + ts[(s >> 10) & 31]);
  uint32_t g = uint32_t(td[(d >> 5) & 31] + ts[(s >> 5) & 31]);
  uint32_t b = uint32_t(td[d & 31] + ts[s & 31]);
  return uint16_t((r << 10) | (g << 5) | b);
}

inline uint32_t AlphaAt(uint16_t colour, const uint8_t* plane, size_t i) {
  uint32_t nibble = (i & 1) ? (plane[i >> 1] & 15) : (plane[i >> 1] >> 4);
  return ((colour >> 15) << 4) | nibble;
}

}  // namespace

void EnsureAlphaTable() {
  if (AlphaTableReady) return;
  for (int a = 0; a < 32; a++)
    for (int c = 0; c < 32; c++) AlphaTable[a][c] = (a * c) / 31;
  AlphaTableReady = true;
}

uint16_t* PackAlpha(const Image* colour, const Image* alpha) {
  uint32_t w = uint32_t(colour->width), h = uint32_t(colour->height), n = w * h;
  uint8_t* out = static_cast<uint8_t*>(AllocBlock(PackedAlphaBytes(n)));
  uint8_t* plane = out + 2 * size_t(n);
  std::memset(plane, 0, (n + 1) / 2);
  for (uint32_t y = 0; y < h; y++) {
    for (uint32_t x = 0; x < w; x++) {
      size_t i = size_t(y) * w + x;
      uint32_t a = 0;
      if (alpha && alpha->pixels && x < uint32_t(alpha->width) && y < uint32_t(alpha->height)) {
        uint32_t v = alpha->pixels[size_t(y) * alpha->width + x];
        a = (((v >> 10) & 31) + ((v >> 5) & 31) + (v & 31)) / 3;
      }
      uint16_t c = colour->pixels[i];
      c = uint16_t(a >= 16 ? (c | 0x8000) : (c & 0x7FFF));
      Store16(out + 2 * i, c);
      plane[i >> 1] |= uint8_t((i & 1) ? (a & 15) : ((a & 15) << 4));
    }
  }
  return reinterpret_cast<uint16_t*>(out);
}

void AttachAlpha(Image* colour, const Image* alpha) {
  if (!colour || !colour->pixels || colour->width <= 0 || colour->height <= 0) return;
  uint16_t* packed = PackAlpha(colour, alpha);
  FreeBlock(&colour->pixels);
  colour->pixels = packed;
}

void DrawPackedAlpha(const uint8_t* colour, int w, int h, int x0, int y0, int sw, int sh) {
  if (!Screen.blitTarget || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  EnsureAlphaTable();
  int left = ClipRect.left < 0 ? 0 : ClipRect.left, top = ClipRect.top < 0 ? 0 : ClipRect.top;
  int right = ClipRect.right > Screen.width ? Screen.width : ClipRect.right;
  int bottom = ClipRect.bottom > Screen.height ? Screen.height : ClipRect.bottom;
  long long dx0 = x0 < left ? left : x0, dy0 = y0 < top ? top : y0;
  long long dx1 = (long long)x0 + sw, dy1 = (long long)y0 + sh;
  if (dx1 > right) dx1 = right;
  if (dy1 > bottom) dy1 = bottom;
  if (dx0 >= dx1 || dy0 >= dy1) return;
  int cols = int(dx1 - dx0), rows = int(dy1 - dy0);
  const uint8_t* plane = colour + 2 * size_t(w) * h;
  uint16_t* dst = Screen.blitTarget + size_t(dy0) * Screen.width + dx0;
  if (sw == w && sh == h) {
    size_t sx = size_t(dx0 - x0), sy = size_t(dy0 - y0);
    for (int r = 0; r < rows; r++, dst += Screen.width) {
      size_t i = (sy + r) * size_t(w) + sx;
      for (int c = 0; c < cols; c++, i++) {
        uint16_t s = Load16(colour + 2 * i);
        uint32_t a = AlphaAt(s, plane, i);
        if (a == 0) continue;
        dst[c] = a == 31 ? uint16_t(s & 0x7FFF) : AlphaMix(dst[c], s, a);
      }
    }
    return;
  }
  uint32_t stepX = uint32_t(w) * 256u / uint32_t(sw), stepY = uint32_t(h) * 256u / uint32_t(sh);
  uint32_t fy = uint32_t((unsigned long long)(dy0 - y0) * stepY);
  uint32_t fx0 = uint32_t((unsigned long long)(dx0 - x0) * stepX);
  for (int r = 0; r < rows; r++, dst += Screen.width, fy += stepY) {
    size_t rowStart = size_t(fy >> 8) * size_t(w);
    uint32_t fx = fx0;
    for (int c = 0; c < cols; c++, fx += stepX) {
      size_t i = rowStart + (fx >> 8);
      uint16_t s = Load16(colour + 2 * i);
      uint32_t a = AlphaAt(s, plane, i);
      if (a == 0) continue;
      dst[c] = a == 31 ? uint16_t(s & 0x7FFF) : AlphaMix(dst[c], s, a);
    }
  }
}

void DrawAlphaImage(Image* image, int x, int y) {
  if (!image) return;
  image->lastX = x;
  image->lastY = y;
  if (!image->pixels) return;
  DrawPackedAlpha(reinterpret_cast<const uint8_t*>(image->pixels), image->width, image->height, x, y,
                  image->width, image->height);
}

void DrawAlphaImageScaled(Image* image, int x, int y, int targetWidth, int targetHeight) {
  if (!image) return;
  image->lastX = x;
  image->lastY = y;
  if (!image->pixels) return;
  DrawPackedAlpha(reinterpret_cast<const uint8_t*>(image->pixels), image->width, image->height, x, y,
                  targetWidth, targetHeight);
}
