// Blitters: opaque, keyed, blended, shaded and scaled image drawing into the Screen; clip rectangle.
#include "gfx/blitters.h"

#include <cstdint>
#include <cstring>

#include "gfx/mask_runs.h"
#include "gfx/row_clones.h"
#include "gfx/screen.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

ClipRectangle ClipRect = {0, 0, 0, 0};

namespace {

ScreenRecord SavedTarget = {nullptr, nullptr, 0, 0};

// The visible part of an unscaled w x h draw at (x, y): destination start, source start, counts.
struct Span {
  int dx, dy, sx, sy, cols, rows;
  // The first pixel drawn from `image` (or from its mask), and the Screen pixel it lands on.
  const uint16_t* From(const Image& image) const { return image.pixels + size_t(sy) * image.width + sx; }
  uint16_t* To() const { return Screen.blitTarget + size_t(dy) * Screen.width + dx; }
};

bool ClipToScreen(int x, int y, int w, int h, Span* s) {
  long long x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  long long x1 = (long long)x + w, y1 = (long long)y + h;
  if (x1 > Screen.width) x1 = Screen.width;
  if (y1 > Screen.height) y1 = Screen.height;
  if (x0 >= x1 || y0 >= y1) return false;
  s->dx = int(x0);
  s->dy = int(y0);
  s->sx = int(x0 - x);
  s->sy = int(y0 - y);
  s->cols = int(x1 - x0);
  s->rows = int(y1 - y0);
  return true;
}

// The drawn size of an image through an optional mask: the overlap of both. False for a mask
// without pixels.
bool MaskOverlap(const Image* image, const Image* mask, int* w, int* h) {
  *w = image->width;
  *h = image->height;
  if (!mask) return true;
  if (!mask->pixels) return false;
  if (mask->width < *w) *w = mask->width;
  if (mask->height < *h) *h = mask->height;
  return true;
}

bool Drawable(const Image* image) {
  return image && image->pixels && image->width > 0 && image->height > 0 && Screen.blitTarget;
}

// The opening of every draw of an Image: records where it was drawn; false when it has nothing
// to draw (or there is no Screen).
bool RecordDraw(Image* image, int x, int y) {
  if (!image) return false;
  image->lastX = x;
  image->lastY = y;
  return Drawable(image);
}

// A scaled draw resolved once: destination rectangle, step and starting accumulators (8.8 fixed point).
struct ScaledSpan {
  int dx, dy, cols, rows;
  uint32_t stepX, stepY, fx0, fy0;
  // The Screen pixel the draw's first pixel lands on.
  uint16_t* To() const { return Screen.blitTarget + size_t(dy) * Screen.width + dx; }
};

// srcW x srcH is the sampled source size (the image, or image and mask overlap); w x h the image size
// that sets the steps.
bool ClipScaled(int x, int y, int w, int h, int tw, int th, int srcW, int srcH, ScaledSpan* s) {
  if (tw <= 0 || th <= 0) return false;
  s->stepX = uint32_t(w) * 256u / uint32_t(tw);
  s->stepY = uint32_t(h) * 256u / uint32_t(th);
  // Destination columns whose source column lies beyond srcW are not drawn.
  long long limitW = tw, limitH = th;
  if (srcW < w && s->stepX) limitW = ((long long)srcW * 256 + s->stepX - 1) / s->stepX;
  if (srcH < h && s->stepY) limitH = ((long long)srcH * 256 + s->stepY - 1) / s->stepY;
  if (limitW > tw) limitW = tw;
  if (limitH > th) limitH = th;
  Span span;
  if (!ClipToScreen(x, y, int(limitW), int(limitH), &span)) return false;
  s->dx = span.dx;
  s->dy = span.dy;
  s->cols = span.cols;
  s->rows = span.rows;
  s->fx0 = uint32_t((unsigned long long)span.sx * s->stepX);
  s->fy0 = uint32_t((unsigned long long)span.sy * s->stepY);
  return true;
}

// Per-channel (d + s) >> 1 without unpacking: halves of both plus the carry of the two low bits.
inline uint16_t AverageBlend(uint16_t d, uint16_t s) {
  return uint16_t(((d >> 1) & 0x3DEF) + ((s >> 1) & 0x3DEF) + (d & s & 0x0421));
}

// Per-channel mix through mask channel a: ((d * (32 - a)) >> 5) + ((s * a) >> 5). Every product fits
// 16 bits and the sum never exceeds 31, so the arithmetic stays in 16-bit lanes with no limit step.
inline uint16_t MaskBlend(uint16_t d, uint16_t s, uint16_t m) {
  uint16_t ar = (m >> 10) & 31, ag = (m >> 5) & 31, ab = m & 31;
  uint16_t r = uint16_t((uint16_t(((d >> 10) & 31) * (32 - ar)) >> 5) + (uint16_t(((s >> 10) & 31) * ar) >> 5));
  uint16_t g = uint16_t((uint16_t(((d >> 5) & 31) * (32 - ag)) >> 5) + (uint16_t(((s >> 5) & 31) * ag) >> 5));
  uint16_t b = uint16_t((uint16_t((d & 31) * (32 - ab)) >> 5) + (uint16_t((s & 31) * ab) >> 5));
  return uint16_t((r << 10) | (g << 5) | b);
}

// One channel plus delta, limited to 0..31; 16-bit arithmetic so rows vectorize in 16-bit lanes.
inline int16_t ShadeChannel(int16_t c, int16_t delta) {
  int16_t v = int16_t(c + delta);
  v = v < 0 ? int16_t(0) : v;
  return v > 31 ? int16_t(31) : v;
}

inline uint16_t ShadePixel(uint16_t d, int16_t delta) {
  return uint16_t((ShadeChannel(int16_t((d >> 10) & 31), delta) << 10) |
                  (ShadeChannel(int16_t((d >> 5) & 31), delta) << 5) | ShadeChannel(int16_t(d & 31), delta));
}

TAVRO_ROW_CLONES void KeyedRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t key) {
  for (int i = 0; i < n; i++) d[i] = s[i] == key ? d[i] : s[i];
}

TAVRO_ROW_CLONES void BlendRowNoMask(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t key) {
  for (int i = 0; i < n; i++) {
    uint16_t sv = s[i], dv = d[i];
    uint16_t avg = AverageBlend(dv, sv);
    uint16_t out = sv >= 0x7FFE ? sv : avg;
    d[i] = (sv == 0 || sv == key) ? dv : out;
  }
}

TAVRO_ROW_CLONES void BlendRowMask(uint16_t* __restrict d, const uint16_t* __restrict s, const uint16_t* __restrict m, int n) {
  for (int i = 0; i < n; i++) {
    uint16_t sv = s[i], dv = d[i], mv = m[i];
    uint16_t mix = MaskBlend(dv, sv, mv);
    uint16_t out = mv >= 0x7FFE ? sv : mix;
    d[i] = mv == 0 ? dv : out;
  }
}

// Shades the Screen under every non-key pixel; the select keeps key runs untouched without a branch.
TAVRO_ROW_CLONES void ShadeRow(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint16_t key, int delta) {
  const int16_t dl = int16_t(delta < -64 ? -64 : (delta > 64 ? 64 : delta));
  for (int i = 0; i < n; i++) {
    uint16_t dv = d[i];
    uint16_t shaded = ShadePixel(dv, dl);
    d[i] = s[i] == key ? dv : shaded;
  }
}

// The opening of a blended draw: records where the image was drawn, and finds the visible
// part of it through the optional mask. False when nothing of it is drawn.
inline bool BlendedSpan(Image* image, const Image* mask, int x, int y, Span* s) {
  int w, h;
  return RecordDraw(image, x, y) && MaskOverlap(image, mask, &w, &h) && ClipToScreen(x, y, w, h, s);
}

}  // namespace

void DrawImage(Image* image, int x, int y) {
  Span s;
  if (!RecordDraw(image, x, y) || !ClipToScreen(x, y, image->width, image->height, &s)) return;
  const uint16_t* src = s.From(*image);
  uint16_t* dst = s.To();
  size_t bytes = size_t(s.cols) * 2;
  if (s.cols == image->width && s.cols == Screen.width) {  // whole rows on both sides: one block
    std::memcpy(dst, src, bytes * size_t(s.rows));
    return;
  }
  for (int r = 0; r < s.rows; r++, src += image->width, dst += Screen.width) std::memcpy(dst, src, bytes);
}

void DrawImageKeyed(Image* image, int x, int y) {
  Span s;
  if (!RecordDraw(image, x, y) || !ClipToScreen(x, y, image->width, image->height, &s)) return;
  const uint16_t* src = s.From(*image);
  uint16_t* dst = s.To();
  const uint16_t key = image->keyColour;
  for (int r = 0; r < s.rows; r++, src += image->width, dst += Screen.width) KeyedRow(dst, src, s.cols, key);
}

void DrawImageBlended(Image* image, const Image* mask, int x, int y) {
  Span s;
  if (!BlendedSpan(image, mask, x, y, &s)) return;
  const uint16_t* src = s.From(*image);
  uint16_t* dst = s.To();
  if (!mask) {
    for (int r = 0; r < s.rows; r++, src += image->width, dst += Screen.width)
      BlendRowNoMask(dst, src, s.cols, image->keyColour);
    return;
  }
  const uint16_t* msk = s.From(*mask);
  for (int r = 0; r < s.rows; r++, src += image->width, msk += mask->width, dst += Screen.width)
    BlendRowMask(dst, src, msk, s.cols);
}

namespace {

#if defined(__GNUC__) && defined(__SSE2__)
// 16 pixels moved as one GCC vector: one 32-byte move where the target has them (memcpy of 32
// bytes is split into two 16-byte moves).
typedef uint16_t Pixels16 __attribute__((vector_size(32), aligned(2), may_alias));
__attribute__((always_inline)) inline void Move16(uint16_t* d, const uint16_t* s) {
  *reinterpret_cast<Pixels16*>(d) = *reinterpret_cast<const Pixels16*>(s);
}
#else
inline void Move16(uint16_t* d, const uint16_t* s) { std::memcpy(d, s, 32); }
#endif

// Copies n pixels with fixed-size moves kept inline: from 16 pixels on, 16-pixel moves in a
// straight line of predictable steps (faster here than a loop of them), then the rest by
// halving sizes; shorter counts take two overlapping moves.
__attribute__((always_inline)) inline void CopyPixels(uint16_t* __restrict d, const uint16_t* __restrict s, int n) {
  if (n >= 16) {
    for (; n >= 128; n -= 16, d += 16, s += 16) Move16(d, s);
    const int full = n >> 4;
    Move16(d, s);
    if (full > 1) Move16(d + 16, s + 16);
    if (full > 2) Move16(d + 32, s + 32);
    if (full > 3) Move16(d + 48, s + 48);
    if (full > 4) Move16(d + 64, s + 64);
    if (full > 5) Move16(d + 80, s + 80);
    if (full > 6) Move16(d + 96, s + 96);
    d += full * 16;
    s += full * 16;
    if (n & 8) {
      std::memcpy(d, s, 16);
      d += 8;
      s += 8;
    }
    if (n & 4) {
      std::memcpy(d, s, 8);
      d += 4;
      s += 4;
    }
    if (n & 2) {
      std::memcpy(d, s, 4);
      d += 2;
      s += 2;
    }
    if (n & 1) d[0] = s[0];
  } else if (n >= 8) {
    std::memcpy(d, s, 16);
    std::memcpy(d + n - 8, s + n - 8, 16);
  } else if (n >= 4) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 4, s + n - 4, 8);
  } else if (n >= 2) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 2, s + n - 2, 4);
  } else if (n == 1) {
    d[0] = s[0];
  }
}

// A card's edge pixels, a few per row: gathered from all rows of a draw, blended in one
// vectorized pass, written back. They never overlap the copied runs, so the order is free.
constexpr int kEdgeBatch = 256;
constexpr int kEdgeRun = kMaskEdgeRun;  // blend runs up to this long go through the batch
struct EdgeBatch {
  uint16_t d[kEdgeBatch], s[kEdgeBatch], m[kEdgeBatch];
  uint16_t* at[kEdgeBatch];
  int n = 0;
  void Flush() {
    BlendRowMask(d, s, m, n);
    for (int k = 0; k < n; k++) *at[k] = d[k];
    n = 0;
  }
  void Add(uint16_t* dst, const uint16_t* src, const uint16_t* msk, int a, int b) {
    if (n + (b - a) > kEdgeBatch) Flush();
    for (int i = a; i < b; i++, n++) {
      d[n] = dst[i];
      s[n] = src[i];
      m[n] = msk[i];
      at[n] = dst + i;
    }
  }
};

// The edge pixels of one band of a whole-mask draw: their Screen and picture offsets worked
// out in one vectorized pass, the pixels gathered, blended in one vectorized pass through their
// mask values and written back. They never overlap the band's copies and blends.
struct EdgePass {
  uint16_t d[kMaskBandEdges], s[kMaskBandEdges];
  uint32_t at[kMaskBandEdges], from[kMaskBandEdges];
  // screenPad and imagePad: how much longer a Screen and a picture row are than a mask row.
  void Draw(uint16_t* dst, const uint16_t* src, uint32_t screenPad, uint32_t imagePad, const MaskRuns& runs,
            uint32_t first, int n) {
    const uint32_t* const mat = runs.edgeAt.data() + first;
    const uint16_t* const row = runs.edgeRow.data() + first;
    for (int k = 0; k < n; k++) {
      at[k] = mat[k] + row[k] * screenPad;
      from[k] = mat[k] + row[k] * imagePad;
    }
    for (int k = 0; k < n; k++) s[k] = src[from[k]];  // two loops: faster than one here
    for (int k = 0; k < n; k++) d[k] = dst[at[k]];
    BlendRowMask(d, s, runs.edgeMask.data() + first, n);
    for (int k = 0; k < n; k++) dst[at[k]] = d[k];
  }
};

// The columns [*h0, *h1) of mask row `row` that a later opaque copy through `cover` (placed at
// coverDx, coverDy from the mask) overwrites; false when it overwrites none of that row.
inline bool CoverHole(const MaskRuns* cover, int coverDx, int coverDy, int row, int* h0, int* h1) {
  const int coverRow = row - coverDy;
  if (!cover || coverRow < 0 || coverRow >= cover->height) return false;
  const MaskRowRuns& c = cover->rows[size_t(coverRow)];
  *h0 = c.copyLeft + coverDx;
  *h1 = c.copyRight + coverDx;
  return *h0 < *h1;
}

inline void DrawRun(EdgeBatch& edges, uint16_t* d, const uint16_t* s, const uint16_t* m, int a, int b, bool copy) {
  if (a >= b) return;
  if (copy) CopyPixels(d + a, s + a, b - a);
  else if (b - a <= kEdgeRun) edges.Add(d, s, m, a, b);
  else BlendRowMask(d + a, s + a, m + a, b - a);
}

}  // namespace

TAVRO_ROW_CLONES void DrawImageBlendedRuns(Image* image, const Image* mask, const MaskRuns& runs, int x, int y,
                                           const MaskRuns* cover, int coverDx, int coverDy) {
  if (!MaskRunsFit(runs, mask)) {
    DrawImageBlended(image, mask, x, y);
    return;
  }
  Span s;
  if (!BlendedSpan(image, mask, x, y, &s)) return;
  const int c0 = s.sx, c1 = s.sx + s.cols;
  if (s.sx == 0 && s.sy == 0 && s.cols == mask->width && s.rows == mask->height) {
    // The whole mask on the screen, and a picture that covers it: straight through the mask's
    // lists, band by band. Under a cover the copies and blends leave out the columns its copy
    // overwrites; the edge pixels are all drawn (those under the cover are overwritten too).
    uint16_t* const dst = s.To();
    const uint16_t* const src = image->pixels;
    const size_t sw = size_t(Screen.width), iw = size_t(image->width), mw = size_t(mask->width);
    // Draws [a, b) of `row` through draw(column, count), less the row's hole.
    auto piece = [&](int row, int a, int b, auto draw) {
      int h0, h1;
      if (!CoverHole(cover, coverDx, coverDy, row, &h0, &h1) || h0 >= b || h1 <= a) {
        draw(a, b - a);
        return;
      }
      if (a < h0) draw(a, h0 - a);
      if (h1 < b) draw(h1, b - h1);
    };
    const MaskRowRun* copy = runs.copies.data();
    const MaskRowRun* blend = runs.blends.data();
    uint32_t edge = 0;
    EdgePass edges;
    for (const MaskBand& band : runs.bands) {
      for (const MaskRowRun* const end = runs.copies.data() + band.copies; copy < end; ++copy) {
        uint16_t* const d = dst + copy->row * sw;
        const uint16_t* const p = src + copy->row * iw;
        if (!cover) CopyPixels(d + copy->start, p + copy->start, copy->end - copy->start);
        else piece(copy->row, copy->start, copy->end, [&](int x, int n) { CopyPixels(d + x, p + x, n); });
      }
      for (const MaskRowRun* const end = runs.blends.data() + band.blends; blend < end; ++blend) {
        uint16_t* const d = dst + blend->row * sw;
        const uint16_t* const p = src + blend->row * iw;
        const uint16_t* const m = mask->pixels + blend->row * mw;
        piece(blend->row, blend->start, blend->end, [&](int x, int n) { BlendRowMask(d + x, p + x, m + x, n); });
      }
      edges.Draw(dst, src, uint32_t(sw - mw), uint32_t(iw - mw), runs, edge, int(band.edges - edge));
      edge = band.edges;
    }
    return;
  }
  const MaskRun* const allRuns = runs.runs.data();
  EdgeBatch edges;
  for (int r = 0; r < s.rows; r++) {
    const int sy = s.sy + r;
    const MaskRowRuns& row = runs.rows[size_t(sy)];
    const uint16_t* src = image->pixels + size_t(sy) * image->width;
    const uint16_t* msk = mask->pixels + size_t(sy) * mask->width;
    uint16_t* dst = Screen.blitTarget + size_t(s.dy + r) * Screen.width + (s.dx - s.sx);
    const MaskRun* run = allRuns + row.first;
    const MaskRun* const end = run + row.count;
    // The columns a later opaque copy through `cover` overwrites: left out.
    int hole0 = 0, hole1 = 0;
    if (!CoverHole(cover, coverDx, coverDy, sy, &hole0, &hole1)) hole0 = hole1 = 0;
    const bool cut = row.left < c0 || row.right > c1;
    if (hole0 >= hole1 || hole0 >= row.right || hole1 <= row.left) {
      if (!cut) {  // the whole row, no hole: straight through the runs
        for (; run < end; ++run) DrawRun(edges, dst, src, msk, run->start, run->end, run->copy);
        continue;
      }
      hole0 = hole1 = 0;
    }
    for (; run < end; ++run) {
      const int a = run->start < c0 ? c0 : run->start, b = run->end > c1 ? c1 : run->end;
      if (hole0 < hole1 && a < hole1 && b > hole0) {
        DrawRun(edges, dst, src, msk, a, hole0 < b ? hole0 : b, run->copy);
        DrawRun(edges, dst, src, msk, hole1 > a ? hole1 : a, b, run->copy);
      } else {
        DrawRun(edges, dst, src, msk, a, b, run->copy);
      }
    }
  }
  if (edges.n) edges.Flush();
}

namespace {

constexpr int kMaxHoles = 4;

// The pieces [p0[i], p1[i]) of the n columns from Screen (x0, y) that no cover's opaque run
// reaches, left to right; returns their count (at most kMaxHoles + 1).
int UncoveredPieces(int x0, int y, int n, const MaskCover* covers, int count, int* p0, int* p1) {
  int h0[kMaxHoles], h1[kMaxHoles], holes = 0;
  for (int k = 0; k < count && holes < kMaxHoles; k++) {
    const MaskRuns& runs = *covers[k].runs;
    const int row = y - covers[k].y;
    if (row < 0 || row >= runs.height) continue;
    const MaskRowRuns& rr = runs.rows[size_t(row)];
    int a = covers[k].x + rr.copyLeft - x0, b = covers[k].x + rr.copyRight - x0;
    a = a < 0 ? 0 : a;
    b = b > n ? n : b;
    if (a >= b) continue;
    int i = holes++;  // kept in order of their left ends
    for (; i > 0 && h0[i - 1] > a; i--) {
      h0[i] = h0[i - 1];
      h1[i] = h1[i - 1];
    }
    h0[i] = a;
    h1[i] = b;
  }
  int pieces = 0, from = 0;
  for (int i = 0; i < holes; i++) {
    if (h0[i] > from) {
      p0[pieces] = from;
      p1[pieces++] = h0[i];
    }
    if (h1[i] > from) from = h1[i];
  }
  if (from < n) {
    p0[pieces] = from;
    p1[pieces++] = n;
  }
  return pieces;
}

// ShadeRow over the n pixels at dst, Screen (x0, y) onwards, leaving out the columns under the covers.
void ShadeRowUnder(uint16_t* dst, const uint16_t* src, int n, int x0, int y, uint16_t key, int delta,
                   const MaskCover* covers, int count) {
  if (count <= 0) {
    ShadeRow(dst, src, n, key, delta);
    return;
  }
  int p0[kMaxHoles + 1], p1[kMaxHoles + 1];
  const int pieces = UncoveredPieces(x0, y, n, covers, count, p0, p1);
  for (int i = 0; i < pieces; i++) ShadeRow(dst + p0[i], src + p0[i], p1[i] - p0[i], key, delta);
}

}  // namespace

void ShadeThroughImage(const Image* image, int x, int y, int delta, const MaskCover* covers, int count) {
  Span s;
  if (!Drawable(image) || !ClipToScreen(x, y, image->width, image->height, &s)) return;
  const uint16_t* src = s.From(*image);
  uint16_t* dst = s.To();
  for (int r = 0; r < s.rows; r++, src += image->width, dst += Screen.width)
    ShadeRowUnder(dst, src, s.cols, s.dx, s.dy + r, image->keyColour, delta, covers, count);
}

namespace {

constexpr int kRowChunk = 1024;

TAVRO_ROW_CLONES void GatherRow(uint16_t* __restrict out, const uint16_t* __restrict src,
                                const uint32_t* __restrict columns, int n) {
  for (int i = 0; i < n; i++) out[i] = src[columns[i]];
}

// Runs a scaled draw chunk by chunk: for each destination row and run of at most kRowChunk columns,
// gathers the sampled image (and mask) pixels into row buffers once per distinct source row, then
// calls row(dst, gathered, gatheredMask, count, x, y) with dst's Screen position.
template <class RowFn>
void ForScaledRows(const ScaledSpan& s, const Image* image, const Image* mask, RowFn row) {
  if (s.stepX == 256) {  // stretched in height only: the sampled columns are the source's own
    const uint32_t sx = s.fx0 >> 8;
    uint32_t fy = s.fy0;
    uint16_t* dst = s.To();
    for (int r = 0; r < s.rows; r++, fy += s.stepY, dst += Screen.width) {
      const size_t sourceRow = fy >> 8;
      row(dst, image->pixels + sourceRow * image->width + sx,
          mask ? mask->pixels + sourceRow * mask->width + sx : nullptr, s.cols, s.dx, s.dy + r);
    }
    return;
  }
  uint32_t columns[kRowChunk];
  uint16_t gathered[kRowChunk], gatheredMask[kRowChunk];
  for (int c0 = 0; c0 < s.cols; c0 += kRowChunk) {
    int n = s.cols - c0 < kRowChunk ? s.cols - c0 : kRowChunk;
    uint32_t fx = s.fx0 + uint32_t(c0) * s.stepX;
    for (int i = 0; i < n; i++, fx += s.stepX) columns[i] = fx >> 8;
    uint32_t fy = s.fy0, lastRow = UINT32_MAX;
    uint16_t* dst = s.To() + c0;
    for (int r = 0; r < s.rows; r++, fy += s.stepY, dst += Screen.width) {
      uint32_t sourceRow = fy >> 8;
      if (sourceRow != lastRow) {
        GatherRow(gathered, image->pixels + size_t(sourceRow) * image->width, columns, n);
        if (mask) GatherRow(gatheredMask, mask->pixels + size_t(sourceRow) * mask->width, columns, n);
        lastRow = sourceRow;
      }
      row(dst, gathered, gatheredMask, n, s.dx + c0, s.dy + r);
    }
  }
}

}  // namespace

void ShadeThroughImageScaled(const Image* image, int x, int y, int targetWidth, int targetHeight, int delta,
                             const MaskCover* covers, int count) {
  if (!Drawable(image)) return;
  if (targetWidth == image->width && targetHeight == image->height) {
    ShadeThroughImage(image, x, y, delta, covers, count);
    return;
  }
  ScaledSpan s;
  if (!ClipScaled(x, y, image->width, image->height, targetWidth, targetHeight, image->width, image->height, &s))
    return;
  const uint16_t key = image->keyColour;
  if (count > 0 && s.stepX != 256 && s.cols <= kRowChunk) {
    // Stretched in width under covers: only the uncovered columns are gathered and shaded.
    uint32_t columns[kRowChunk];
    uint16_t gathered[kRowChunk];
    uint32_t fx = s.fx0;
    for (int i = 0; i < s.cols; i++, fx += s.stepX) columns[i] = fx >> 8;
    uint32_t fy = s.fy0;
    uint16_t* dst = s.To();
    int p0[kMaxHoles + 1], p1[kMaxHoles + 1];
    for (int r = 0; r < s.rows; r++, fy += s.stepY, dst += Screen.width) {
      const uint16_t* row = image->pixels + size_t(fy >> 8) * image->width;
      const int pieces = UncoveredPieces(s.dx, s.dy + r, s.cols, covers, count, p0, p1);
      for (int i = 0; i < pieces; i++) {
        const int n = p1[i] - p0[i];
        GatherRow(gathered, row, columns + p0[i], n);
        ShadeRow(dst + p0[i], gathered, n, key, delta);
      }
    }
    return;
  }
  ForScaledRows(s, image, nullptr, [&](uint16_t* dst, const uint16_t* src, const uint16_t*, int n, int x0, int y0) {
    ShadeRowUnder(dst, src, n, x0, y0, key, delta, covers, count);
  });
}

void DrawImageScaled(Image* image, int x, int y, int targetWidth, int targetHeight) {
  ScaledSpan s;
  if (!RecordDraw(image, x, y) ||
      !ClipScaled(x, y, image->width, image->height, targetWidth, targetHeight, image->width, image->height, &s))
    return;
  ForScaledRows(s, image, nullptr, [](uint16_t* dst, const uint16_t* src, const uint16_t*, int n, int, int) {
    std::memcpy(dst, src, size_t(n) * 2);
  });
}

void DrawImageBlendedScaled(Image* image, const Image* mask, int x, int y, int targetWidth, int targetHeight) {
  int sw, sh;
  ScaledSpan s;
  if (!RecordDraw(image, x, y) || !MaskOverlap(image, mask, &sw, &sh) ||
      !ClipScaled(x, y, image->width, image->height, targetWidth, targetHeight, sw, sh, &s))
    return;
  const uint16_t key = image->keyColour;
  if (mask)
    ForScaledRows(s, image, mask, [](uint16_t* dst, const uint16_t* src, const uint16_t* m, int n, int, int) {
      BlendRowMask(dst, src, m, n);
    });
  else
    ForScaledRows(s, image, nullptr, [key](uint16_t* dst, const uint16_t* src, const uint16_t*, int n, int, int) {
      BlendRowNoMask(dst, src, n, key);
    });
}

bool ClipToClipRect(int x, int y, int w, int h, ClippedArea* out) {
  if (!Screen.blitTarget || w <= 0 || h <= 0) return false;
  long long left = ClipRect.left < 0 ? 0 : ClipRect.left, top = ClipRect.top < 0 ? 0 : ClipRect.top;
  long long right = ClipRect.right > Screen.width ? Screen.width : ClipRect.right;
  long long bottom = ClipRect.bottom > Screen.height ? Screen.height : ClipRect.bottom;
  long long x0 = x < left ? left : x, y0 = y < top ? top : y;
  long long x1 = (long long)x + w, y1 = (long long)y + h;
  if (x1 > right) x1 = right;
  if (y1 > bottom) y1 = bottom;
  if (x0 >= x1 || y0 >= y1) return false;
  *out = {int(x0), int(y0), int(x1 - x0), int(y1 - y0), int(x0 - x), int(y0 - y)};
  return true;
}

void SetClipRect(int x, int y, int width, int height) {
  long long right = (long long)x + width, bottom = (long long)y + height;
  ClipRect.left = x;
  ClipRect.top = y;
  ClipRect.right = right >= Screen.width ? Screen.width : int32_t(right < INT32_MIN ? INT32_MIN : right);
  ClipRect.bottom = bottom >= Screen.height ? Screen.height : int32_t(bottom < INT32_MIN ? INT32_MIN : bottom);
  if (x < 0) ClipRect.left = 0;
  if (y < 0) ClipRect.top = 0;
}

void SaveDrawTarget() { SavedTarget = Screen; }

void RestoreDrawTarget() { Screen = SavedTarget; }
