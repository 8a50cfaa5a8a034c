// Sprite sets: validation, loading with the ".S16" twin, conversion to packed alpha, frame drawing.
#include "gfx/sprites.h"

#include <cstdio>
#include <cstring>

#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "shell/frame_timers.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

namespace {

constexpr int kCompressedTimerSlot = 24;
// Largest packed-alpha set a conversion may produce (a tiny compressed file can describe huge frames).
constexpr uint64_t kMaxConvertedBytes = 64u << 20;
// Largest set file read; a header that describes more is corrupt.
constexpr uint64_t kMaxSetBytes = 256u << 20;
// Expanded rows of the compressed frame being drawn; a compressed frame is at most the screen's size.
uint16_t CompressedRows[kMaxCompressedFrameWidth * kMaxCompressedFrameHeight];

inline uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

struct FrameRecord {
  const uint8_t* data;  // frame data after width and height
  int32_t width, height;
};

FrameRecord FrameAt(const uint8_t* set, uint32_t frame) {
  const uint8_t* record = set + Load32(set + 4 + 4 * size_t(frame));
  return {record + 8, int32_t(Load32(record)), int32_t(Load32(record + 4))};
}

// Distinct frames whose data share bytes: checking each would cost more than the file is long.
const char* const kOverlapping = "frames overlap one another";
const char* const kTooLarge = "set larger than 256 MiB";

bool Fail(const char** reason, const char* text) {
  if (reason) *reason = text;
  return false;
}

// Checks one frame record at `offset`; fills w and h. The bytes its data check reads (indices,
// alpha values, words of a compressed stream) are taken from *budget; a frame that would need more
// than is left fails, so the checks of a whole set never read more than the file holds.
bool CheckFrame(const uint8_t* b, size_t size, uint32_t header, uint32_t offset, bool alphaPlanes, int32_t* w,
                int32_t* h, uint64_t* budget, const char** reason) {
  if (uint64_t(offset) + 8 > size) return Fail(reason, "frame offset points outside the file");
  *w = int32_t(Load32(b + offset));
  *h = int32_t(Load32(b + offset + 4));
  if (*w < 0 || *h < 0) return Fail(reason, "negative frame size");
  uint64_t pixels = uint64_t(*w) * uint64_t(*h);
  if (pixels > kMaxImagePixels) return Fail(reason, "frame too large");
  size_t at = size_t(offset) + 8, left = size - at;
  if (header & kSpriteCompressed) {
    if (*w > kMaxCompressedFrameWidth || *h > kMaxCompressedFrameHeight)
      return Fail(reason, "compressed frame larger than the 800 x 600 screen");
    // A stream without empty runs takes at most two words a pixel and its terminator.
    const size_t words = left / 2, longest = size_t(2 * pixels + 1);
    const size_t byBudget = *budget / 2 < words ? size_t(*budget / 2) : words;
    const size_t allowed = longest < byBudget ? longest : byBudget;
    size_t read = 0;
    if (!WordRunStreamFits(reinterpret_cast<const uint16_t*>(b + at), allowed, size_t(pixels), &read))
      return Fail(reason, allowed == longest ? "compressed frame stream longer than its pixels need"
                          : allowed < words ? kOverlapping : "compressed frame runs past the end of the file");
    *budget -= 2 * uint64_t(read);
  } else if (header & kSpritePaletted) {
    if (left < 2) return Fail(reason, "paletted frame shorter than its colour count");
    uint32_t colours = Load16(b + at);
    if (colours > 255) return Fail(reason, "paletted frame with more than 255 colours");
    const uint64_t bytes = pixels * (alphaPlanes ? 2 : 1);
    if (2 + 2 * uint64_t(colours) + bytes > left)
      return Fail(reason, "paletted frame data shorter than width x height");
    if (bytes > *budget) return Fail(reason, kOverlapping);
    *budget -= bytes;
    const uint8_t* index = b + at + 2 + 2 * size_t(colours);
    for (uint64_t i = 0; i < pixels; i++)
      if (index[i] >= colours) return Fail(reason, "colour index beyond the frame's palette");
    if (alphaPlanes)
      for (uint64_t i = 0; i < pixels; i++)
        if (index[pixels + i] > 31) return Fail(reason, "alpha value above 31");
  } else if (pixels * 2 > left) {
    return Fail(reason, "frame data shorter than width x height");
  }
  return true;
}

// Expands (or copies) frame f of a plain or compressed set into out (w x h values).
void ExpandFrame(uint32_t header, const FrameRecord& f, uint16_t* out) {
  size_t n = size_t(f.width) * size_t(f.height);
  if (header & kSpriteCompressed) {
    std::memset(out, 0, n * 2);
    // The stream was checked to end within its file.
    DecodeWordRuns(reinterpret_cast<const uint16_t*>(f.data), SIZE_MAX / 4, out, n);
  } else {
    std::memcpy(out, f.data, n * 2);
  }
}

struct ClipSpan {
  int dx, dy, cols, rows;
  uint32_t stepX, stepY, fx0, fy0;
};

// Destination of a w x h frame drawn at (x0, y0) as sw x sh, within ClipRect and the Screen, with
// source accumulators in units of 1/F pixel.
bool ClipFrame(int x0, int y0, int w, int h, int sw, int sh, uint32_t F, ClipSpan* s) {
  ClippedArea area;
  if (!ClipToClipRect(x0, y0, sw, sh, &area)) return false;
  s->dx = area.dx;
  s->dy = area.dy;
  s->cols = area.cols;
  s->rows = area.rows;
  s->stepX = uint32_t(uint64_t(w) * F / uint32_t(sw));
  s->stepY = uint32_t(uint64_t(h) * F / uint32_t(sh));
  s->fx0 = uint32_t(uint64_t(area.skipX) * s->stepX);
  s->fy0 = uint32_t(uint64_t(area.skipY) * s->stepY);
  return true;
}

// Opaque copy of plain pixels that may sit at any byte address, stepped in 1/4096 pixel; `pixels`
// holds the frame's rows from firstRow on (every row the clipped draw reads).
void DrawOpaqueFrame(const uint8_t* pixels, int w, int h, int x0, int y0, int sw, int sh, int firstRow = 0) {
  constexpr uint32_t F = 4096;
  ClipSpan s;
  if (!ClipFrame(x0, y0, w, h, sw, sh, F, &s)) return;
  uint16_t* dst = Screen.blitTarget + size_t(s.dy) * Screen.width + s.dx;
  uint32_t fy = s.fy0;
  for (int r = 0; r < s.rows; r++, dst += Screen.width, fy += s.stepY) {
    const uint8_t* row = pixels + 2 * (size_t(fy / F) - size_t(firstRow)) * w;
    if (s.stepX == F) {
      std::memcpy(dst, row + 2 * size_t(s.fx0 / F), size_t(s.cols) * 2);
      continue;
    }
    uint32_t fx = s.fx0;
    for (int c = 0; c < s.cols; c++, fx += s.stepX) dst[c] = Load16(row + 2 * size_t(fx / F));
  }
}

void DrawPalettedFrame(const uint8_t* data, int w, int h, int x0, int y0, int sw, int sh, bool withAlpha) {
  constexpr uint32_t F = 256;
  ClipSpan s;
  if (!ClipFrame(x0, y0, w, h, sw, sh, F, &s)) return;
  uint32_t count = Load16(data);
  uint16_t palette[256];
  for (uint32_t i = 0; i < count && i < 256; i++) palette[i] = Load16(data + 2 + 2 * i);
  const uint8_t* index = data + 2 + 2 * size_t(count);
  const uint8_t* alpha = index + size_t(w) * h;
  if (withAlpha) EnsureAlphaTable();
  uint16_t* dst = Screen.blitTarget + size_t(s.dy) * Screen.width + s.dx;
  uint32_t fy = s.fy0;
  for (int r = 0; r < s.rows; r++, dst += Screen.width, fy += s.stepY) {
    size_t rowStart = size_t(fy / F) * w;
    uint32_t fx = s.fx0;
    for (int c = 0; c < s.cols; c++, fx += s.stepX) {
      size_t i = rowStart + fx / F;
      uint16_t colour = palette[index[i]];
      if (!withAlpha) {
        dst[c] = colour;
        continue;
      }
      uint32_t a = alpha[i];
      if (a == 0) continue;
      const int* ts = AlphaTable[a];
      const int* td = AlphaTable[31 - a];
      uint32_t d = dst[c];
      uint32_t red = uint32_t(td[(d >> 10) & 31] + ts[(colour >> 10) & 31]);
      uint32_t green = uint32_t(td[(d >> 5) & 31] + ts[(colour >> 5) & 31]);
      uint32_t blue = uint32_t(td[d & 31] + ts[colour & 31]);
      dst[c] = uint16_t((red << 10) | (green << 5) | blue);
    }
  }
}

}  // namespace

// The bytes of a set file that its header, offsets and frame records describe, judged from its first
// `got` bytes: more than `got` when records or data it names lie further on. Frames that the checks
// will refuse count with their record only.
uint64_t SetExtent(const uint8_t* b, size_t got, int kind) {
  if (got < 4) return 4;
  const uint32_t header = Load32(b);
  const uint32_t n = header & 0x0FFFFFFFu;
  const uint64_t table = 4 + 4 * uint64_t(n);
  if (got < table) return table;
  const bool alphaPlanes = kind != 0 && (header & kSpritePaletted);
  uint64_t end = table;
  auto reach = [&end](uint64_t e) { end = e > end ? e : end; };
  for (uint32_t i = 0; i < n; i++) {
    const uint64_t record = Load32(b + 4 + 4 * size_t(i));
    reach(record + 8);
    if (record + 8 > got) continue;
    const int32_t w = int32_t(Load32(b + record)), h = int32_t(Load32(b + record + 4));
    if (w < 0 || h < 0) continue;
    const uint64_t pixels = uint64_t(w) * uint64_t(h);
    if (pixels > kMaxImagePixels) continue;
    if (header & kSpriteCompressed) {
      reach(record + 8 + 2 * (2 * pixels + 1));
    } else if (header & kSpritePaletted) {
      reach(record + 10);
      if (record + 10 > got) continue;
      reach(record + 10 + 2 * uint64_t(Load16(b + record + 8)) + pixels * (alphaPlanes ? 2 : 1));
    } else {
      reach(record + 8 + 2 * pixels);
    }
  }
  return end;
}

int ValidateSpriteSet(const uint8_t* b, size_t size, int kind, int twin, const char** reason, uint64_t* bytesChecked) {
  if (bytesChecked) *bytesChecked = 0;
  if (!b || size < 4) return Fail(reason, "file shorter than its header");
  // What LoadAnimation reads and checks: the bytes the set describes, not what follows them.
  if (const uint64_t extent = SetExtent(b, size, kind); extent < size) size = size_t(extent);
  if (size > kMaxSetBytes) return Fail(reason, kTooLarge);
  uint32_t header = Load32(b);
  if (header & 0x30000000u) return Fail(reason, "unknown header flags");
  if ((header & kSpriteCompressed) && (header & kSpritePaletted))
    return Fail(reason, "frames marked both compressed and paletted");
  uint32_t n = header & 0x0FFFFFFFu;
  if (n == 0) return Fail(reason, "no frames");
  if (uint64_t(4) + 4 * uint64_t(n) > size) return Fail(reason, "frame count points past the end of the file");
  bool paletted = (header & kSpritePaletted) != 0;
  bool alphaKind = kind != 0;
  if (twin && alphaKind && !paletted) return Fail(reason, "twin for alpha drawing is not paletted");
  bool converts = alphaKind && !paletted;
  if (converts && n < 2) return Fail(reason, "alpha set needs a colour and an alpha frame");
  // Offsets that repeat (a frame shown more than once) name a record already checked: each distinct
  // record is checked once, marked in a bitmap of the file's byte positions.
  uint8_t* checked = static_cast<uint8_t*>(AllocBlock(uint32_t(size / 8 + 1)));
  std::memset(checked, 0, size / 8 + 1);
  uint64_t budget = size;
  int32_t firstW = 0, firstH = 0, prevW = 0, prevH = 0;
  bool ok = true;
  for (uint32_t i = 0; i < n && ok; i++) {
    const uint32_t offset = Load32(b + 4 + 4 * size_t(i));
    int32_t w, h;
    if (offset < size && (checked[offset >> 3] >> (offset & 7)) & 1) {
      w = int32_t(Load32(b + offset));
      h = int32_t(Load32(b + offset + 4));
    } else {
      ok = CheckFrame(b, size, header, offset, alphaKind && paletted, &w, &h, &budget, reason);
      if (!ok) break;
      checked[offset >> 3] = uint8_t(checked[offset >> 3] | (1u << (offset & 7)));
    }
    if (i == 0) {
      firstW = w;
      firstH = h;
    }
    if (converts) {
      bool pairs = kind == 3 ? (w != firstW || h != firstH) : ((i & 1) && (w != prevW || h != prevH));
      if (pairs) ok = Fail(reason, "colour and alpha frames differ in size");
    }
    prevW = w;
    prevH = h;
  }
  FreeBlock(&checked);
  if (bytesChecked) *bytesChecked = size - budget;
  if (!ok) return 0;
  if (converts) {
    uint32_t m = kind == 3 ? n - 1 : n / 2;
    uint64_t total = 4 + 4 * uint64_t(m);
    for (uint32_t k = 0; k < m && total <= kMaxConvertedBytes; k++) {
      uint32_t offset = Load32(b + 4 + 4 * size_t(kind == 3 ? 0 : 2 * k));
      uint64_t pixels = uint64_t(Load32(b + offset)) * Load32(b + offset + 4);
      total += 8 + 2 * pixels + (pixels + 1) / 2;
    }
    if (total > kMaxConvertedBytes) return Fail(reason, "converted alpha set too large");
  }
  return 1;
}

int SpriteFrameCount(const uint8_t* set) { return int(Load32(set) & 0x3FFFFFFFu); }

void LoadAnimation(const char* name, uint8_t** setOut, int kind) {
  char text[400];
  if (FileSize(name) == 0) {
    std::snprintf(text, sizeof text, "Bad Anim Filename\n%s", name);
    FatalError(text);
  }
  char twin[256];
  TwinName(name, ".S16", twin, sizeof twin);
  uint32_t twinSize = FileSize(twin);
  const char* path = twinSize > 0 ? twin : name;
  const uint32_t size = twinSize > 0 ? twinSize : FileSize(name);
  // Read what the header, offsets and records describe, widening the read as they are seen.
  uint8_t* block = nullptr;
  uint32_t got = 0;
  for (uint64_t want = 4;;) {
    if (want > size) want = size;
    if (want > kMaxSetBytes) {
      std::snprintf(text, sizeof text, "Bad Anim File %s: %s", path, kTooLarge);
      FatalError(text);
    }
    block = static_cast<uint8_t*>(AllocBlock(uint32_t(want)));
    got = LoadWholeFile(path, block, uint32_t(want));
    const uint64_t need = SetExtent(block, got, kind);
    if (need <= got || got < want || want == size) break;
    FreeBlock(&block);
    want = need;
  }
  const char* reason = "unreadable";
  if (!ValidateSpriteSet(block, got, kind, twinSize > 0, &reason)) {
    FreeBlock(&block);
    std::snprintf(text, sizeof text, "Bad Anim File %s: %s", path, reason);
    FatalError(text);
  }
  // A paletted set is drawn as it stands even when it was not found as the twin: conversion takes
  // plain or compressed frames only.
  if (twinSize == 0 && kind != 0 && !(Load32(block) & kSpritePaletted)) {
    uint8_t* converted = ConvertAlphaSprites(block, kind);
    FreeBlock(&block);
    block = converted;
  }
  *setOut = block;
}

uint8_t* ConvertAlphaSprites(const uint8_t* set, int kind) {
  uint32_t header = Load32(set);
  uint32_t n = header & 0x0FFFFFFFu;
  uint32_t m = kind == 3 ? (n ? n - 1 : 0) : n / 2;
  auto pair = [&](uint32_t k, uint32_t* colour, uint32_t* alpha) {
    *colour = kind == 3 ? 0 : 2 * k;
    *alpha = kind == 3 ? k + 1 : 2 * k + 1;
  };
  uint64_t total = 4 + 4 * uint64_t(m);
  for (uint32_t k = 0; k < m; k++) {
    uint32_t c, a;
    pair(k, &c, &a);
    FrameRecord f = FrameAt(set, c);
    total += 8 + PackedAlphaBytes(uint32_t(f.width) * uint32_t(f.height));
  }
  uint8_t* out = static_cast<uint8_t*>(AllocBlock(uint32_t(total)));
  Store32(out, m);
  size_t at = 4 + 4 * size_t(m);
  for (uint32_t k = 0; k < m; k++) {
    uint32_t c, a;
    pair(k, &c, &a);
    FrameRecord fc = FrameAt(set, c), fa = FrameAt(set, a);
    uint32_t pixels = uint32_t(fc.width) * uint32_t(fc.height);
    Store32(out + 4 + 4 * size_t(k), uint32_t(at));
    Store32(out + at, uint32_t(fc.width));
    Store32(out + at + 4, uint32_t(fc.height));
    if (pixels > 0) {
      Image colour = {static_cast<uint16_t*>(AllocBlock(pixels * 2)), fc.width, fc.height, 0, 0, 0};
      Image alpha = {static_cast<uint16_t*>(AllocBlock(uint32_t(fa.width) * uint32_t(fa.height) * 2)), fa.width,
                     fa.height, 0, 0, 0};
      ExpandFrame(header, fc, colour.pixels);
      ExpandFrame(header, fa, alpha.pixels);
      uint16_t* packed = PackAlpha(&colour, &alpha);
      std::memcpy(out + at + 8, packed, PackedAlphaBytes(pixels));
      FreeBlock(&packed);
      FreeBlock(&colour.pixels);
      FreeBlock(&alpha.pixels);
    }
    at += 8 + PackedAlphaBytes(pixels);
  }
  return out;
}

void DrawSpriteFrame(const uint8_t* set, int x, int y, int frame, float scale, int mode) {
  if (!set) return;
  uint32_t header = Load32(set);
  int n = int(header & 0x3FFFFFFFu);
  if (n <= 0) return;
  if (frame >= n || frame < 0) frame = ((frame % n) + n) % n;
  FrameRecord f = FrameAt(set, uint32_t(frame));
  int w = f.width, h = f.height;
  if (w <= 0 || h <= 0 || !(scale > 0.0f)) return;
  // The drawn size is computed in 32-bit float and truncated: 5 x 1.4f is 7.0f exactly.
  const float fw = float(w) * scale, fh = float(h) * scale;
  if (fw < 1.0f || fh < 1.0f) return;
  const int sw = fw > 1e6f ? 1000000 : int(fw), sh = fh > 1e6f ? 1000000 : int(fh);
  int x0 = x - (sw >> 1), y0 = y - (sh >> 1);
  bool paletted = (header & kSpritePaletted) != 0;
  bool compressed = !paletted && (header & kSpriteCompressed);
  if (paletted) {
    DrawPalettedFrame(f.data, w, h, x0, y0, sw, sh, mode > 0);
    return;
  }
  if (mode > 0 && !compressed) {  // packed-alpha frames of a converted set
    DrawPackedAlpha(f.data, w, h, x0, y0, sw, sh);
    return;
  }
  if (!compressed) {
    DrawOpaqueFrame(f.data, w, h, x0, y0, sw, sh);
    return;
  }
  // Only the rows the clipped draw reads are expanded, into a buffer kept for the program's life.
  if (w > kMaxCompressedFrameWidth || h > kMaxCompressedFrameHeight) return;
  constexpr uint32_t F = 4096;
  ClipSpan span;
  if (!ClipFrame(x0, y0, w, h, sw, sh, F, &span)) return;
  const int firstRow = int(span.fy0 / F);
  int lastRow = int((uint64_t(span.fy0) + uint64_t(span.rows - 1) * span.stepY) / F);
  if (lastRow > h - 1) lastRow = h - 1;
  const size_t count = size_t(lastRow - firstRow + 1) * size_t(w);
  StartTimer(kCompressedTimerSlot, "Compressed Objects");
  std::memset(CompressedRows, 0, count * 2);
  // The stream was checked to end within its file.
  DecodeWordRunsFrom(reinterpret_cast<const uint16_t*>(f.data), SIZE_MAX / 4, size_t(firstRow) * size_t(w),
                     CompressedRows, count);
  StopTimer(kCompressedTimerSlot);
  DrawOpaqueFrame(reinterpret_cast<const uint8_t*>(CompressedRows), w, h, x0, y0, sw, sh, firstRow);
}
