// Packed alpha: the alpha table, packing colour and alpha pictures, drawing packed-alpha images.
#include <cstdint>
#include <cstring>

#include "gfx/blitters.h"
#include "gfx/row_clones.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "shell/blocks.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

int AlphaTable[32][32];

namespace {

bool AlphaTableReady = false;

inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// A 16-bit value at any byte address.
typedef uint16_t UnalignedU16 __attribute__((aligned(1)));

constexpr int kRowChunk = 1024;

// (c * v) / 31 for a channel c and an alpha v of 0..31, the same values as AlphaTable: the high
// half of (2c) x (1058v), exact for every pair since 2116 / 65536 is near enough to 1 / 31 there.
// 1058v fits 16 bits, so one multiply per pixel makes the factor and one high multiply per channel
// applies it, in 16-bit lanes.
inline uint16_t MulDiv31(uint16_t twiceC, uint16_t factor) { return uint16_t((uint32_t(twiceC) * factor) >> 16); }

constexpr uint16_t kFactorUnit = 1058;
constexpr uint16_t kFullFactor = 31 * kFactorUnit;  // 32798, the only factor with bit 15 set

// T[31 - a][d] + T[a][s] per channel from the factors kd = 1058 (31 - a) and ks = 1058 a; the sum
// never exceeds 31. A pixel of alpha 0 gives d's channels, and keeps d's bit 15 through kd's bit 15,
// which only its factor has: so nothing changes under it. At alpha 31 the result is s's channels.
inline uint16_t AlphaMix(uint16_t d, uint16_t s, uint16_t ks) {
  const uint16_t kd = uint16_t(kFullFactor - ks);
  uint16_t r = uint16_t(MulDiv31(uint16_t((d >> 9) & 62), kd) + MulDiv31(uint16_t((s >> 9) & 62), ks));
  uint16_t g = uint16_t(MulDiv31(uint16_t((d >> 4) & 62), kd) + MulDiv31(uint16_t((s >> 4) & 62), ks));
  uint16_t b = uint16_t(MulDiv31(uint16_t(uint16_t(d + d) & 62), kd) +
                        MulDiv31(uint16_t(uint16_t(s + s) & 62), ks));
  return uint16_t((r << 10) | (g << 5) | b | (d & kd & 0x8000));
}

// Blends n packed-alpha pixels: colours (bit 15 = alpha bit 4) and their low alpha nibbles.
TAVRO_ROW_CLONES void BlendPackedRow(uint16_t* __restrict d, const UnalignedU16* __restrict colour,
                                     const uint16_t* __restrict nibbles, int n) {
  // The unit as a value the compiler cannot see, so the factor is one vector multiply rather than
  // a chain of shifts and adds.
  uint16_t unit = kFactorUnit;
  __asm__("" : "+r"(unit));
  for (int i = 0; i < n; i++) {
    uint16_t s = colour[i];
    uint16_t a = uint16_t(((s >> 15) << 4) | nibbles[i]);
    d[i] = AlphaMix(d[i], s, uint16_t(a * unit));
  }
}

// Colours and alpha nibbles of the pixels rowStart + columns[c] of a packed-alpha block.
TAVRO_ROW_CLONES void SampleRow(const UnalignedU16* __restrict pixels, const uint8_t* __restrict plane,
                                size_t rowStart, const uint32_t* __restrict columns, int n,
                                uint16_t* __restrict colours, uint16_t* __restrict nibbles) {
  for (int c = 0; c < n; c++) {
    size_t i = rowStart + columns[c];
    colours[c] = pixels[i];
    nibbles[c] = uint16_t((plane[i >> 1] >> ((~i & 1) << 2)) & 15);
  }
}

// The low alpha nibbles of pixels first .. first + n - 1 of a plane; whole bytes in a loop the
// compiler vectorizes.
TAVRO_ROW_CLONES void ExpandNibbles(const uint8_t* __restrict plane, size_t first, int n, uint16_t* __restrict out) {
  int c = 0;
  size_t i = first;
  if (n > 0 && (i & 1)) {
    out[c++] = uint16_t(plane[i >> 1] & 15);
    i++;
  }
  const uint8_t* __restrict p = plane + (i >> 1);
  const int pairs = (n - c) / 2;
  uint16_t* __restrict o = out + c;
  for (int k = 0; k < pairs; k++) {
    o[2 * k] = uint16_t(p[k] >> 4);
    o[2 * k + 1] = uint16_t(p[k] & 15);
  }
  c += 2 * pairs;
  if (c < n) out[c] = uint16_t(p[pairs] >> 4);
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
  ClippedArea area;
  if (w <= 0 || h <= 0 || !ClipToClipRect(x0, y0, sw, sh, &area)) return;
  EnsureAlphaTable();
  const int cols = area.cols, rows = area.rows;
  const UnalignedU16* pixels = reinterpret_cast<const UnalignedU16*>(colour);
  const uint8_t* plane = colour + 2 * size_t(w) * h;
  uint16_t* dst = Screen.blitTarget + size_t(area.dy) * Screen.width + area.dx;
  uint16_t nibbles[kRowChunk];
  if (sw == w && sh == h) {
    size_t sx = size_t(area.skipX), sy = size_t(area.skipY);
    for (int r = 0; r < rows; r++, dst += Screen.width) {
      size_t i = (sy + r) * size_t(w) + sx;
      for (int c0 = 0; c0 < cols; c0 += kRowChunk) {
        int n = cols - c0 < kRowChunk ? cols - c0 : kRowChunk;
        ExpandNibbles(plane, i + c0, n, nibbles);
        BlendPackedRow(dst + c0, pixels + i + c0, nibbles, n);
      }
    }
    return;
  }
  // Stretched: sample colours and nibbles into row buffers once per distinct source row, then
  // blend as above.
  uint32_t stepX = uint32_t(w) * 256u / uint32_t(sw), stepY = uint32_t(h) * 256u / uint32_t(sh);
  uint32_t fx0 = uint32_t((unsigned long long)area.skipX * stepX);
  uint32_t columns[kRowChunk];
  uint16_t sampled[kRowChunk];
  for (int c0 = 0; c0 < cols; c0 += kRowChunk) {
    int n = cols - c0 < kRowChunk ? cols - c0 : kRowChunk;
    uint32_t fx = fx0 + uint32_t(c0) * stepX;
    for (int c = 0; c < n; c++, fx += stepX) columns[c] = fx >> 8;
    uint32_t fy = uint32_t((unsigned long long)area.skipY * stepY), lastRow = UINT32_MAX;
    uint16_t* row = dst + c0;
    for (int r = 0; r < rows; r++, row += Screen.width, fy += stepY) {
      if ((fy >> 8) != lastRow) {
        lastRow = fy >> 8;
        SampleRow(pixels, plane, size_t(lastRow) * size_t(w), columns, n, sampled, nibbles);
      }
      BlendPackedRow(row, reinterpret_cast<const UnalignedU16*>(sampled), nibbles, n);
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
