// Band compare of a frame against the copy last shown, for presents that send only what changed.
#include "platform/frame_bands.h"

#include <cstring>

// Holds a tightly packed copy of the frame last compared and finds where a new frame departs from
// it. Reset leaves full_ set, so the next Compare takes the whole frame; after that it walks down
// in bands, joins adjacent changed ones into a run and narrows the run's columns. A changed band
// goes into the copy right after it is measured, so copy and frame agree once a compare has
// finished. Pitches count pixels, not bytes.
void FrameBands::Reset(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  width_ = width;
  height_ = height;
  shown_.assign(static_cast<size_t>(width) * height, 0);
  full_ = true;
}

namespace {

// Columns [*left, *right) of rows [y0, y1) where frame and copy differ; the span widens only.
// Compared four pixels at a time, then pixel by pixel inside the first differing group.
void WidenColumns(const uint16_t* frame, int pitch, const uint16_t* shown, int width, int y0, int y1, int* left,
                  int* right) {
  for (int y = y0; y < y1; ++y) {
    const uint16_t* f = frame + static_cast<size_t>(y) * pitch;
    const uint16_t* s = shown + static_cast<size_t>(y) * width;
    int l = 0;
    // Just the columns left of the span can widen it, so the search stops at *left. With *left =
    // 10 the groups at 0 and 4 are tested, then the pixel loop takes 8 and 9.
    for (uint64_t a, b; l + 4 <= *left; l += 4) {
      std::memcpy(&a, f + l, 8);
      std::memcpy(&b, s + l, 8);
      if (a != b) break;
    }
    while (l < *left && f[l] == s[l]) ++l;
    // Reached only while the run has no differing pixel yet; later l stops at *left, below width.
    if (l == width) continue;  // row unchanged
    if (l < *left) *left = l;
    int r = width;
    for (uint64_t a, b; r - 4 >= *right; r -= 4) {
      std::memcpy(&a, f + r - 4, 8);
      std::memcpy(&b, s + r - 4, 8);
      if (a != b) break;
    }
    while (r > *right && f[r - 1] == s[r - 1]) --r;
    if (r > *right) *right = r;
  }
}

bool BandEqual(const uint16_t* frame, int pitch, const uint16_t* shown, int width, int y0, int y1) {
  const size_t rowBytes = static_cast<size_t>(width) * 2;
  // Without padding the band is one contiguous block in both buffers, so a single memcmp covers
  // it.
  if (pitch == width)
    return std::memcmp(frame + static_cast<size_t>(y0) * pitch, shown + static_cast<size_t>(y0) * width,
                       rowBytes * (y1 - y0)) == 0;
  for (int y = y0; y < y1; ++y)
    if (std::memcmp(frame + static_cast<size_t>(y) * pitch, shown + static_cast<size_t>(y) * width, rowBytes) != 0)
      return false;
  return true;
}

void CopyRows(const uint16_t* frame, int pitch, uint16_t* shown, int width, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    std::memcpy(shown + static_cast<size_t>(y) * width, frame + static_cast<size_t>(y) * pitch,
                static_cast<size_t>(width) * 2);
}

}  // namespace

int FrameBands::Compare(const uint16_t* frame, int pitch, ChangedRect* out) {
  // A null frame returns before full_ is cleared, so a pending whole-frame report survives.
  if (width_ == 0 || !frame) return 0;
  uint16_t* shown = shown_.data();
  if (full_) {
    CopyRows(frame, pitch, shown, width_, 0, height_);
    full_ = false;
    out[0] = ChangedRect{0, 0, width_, height_};
    return 1;
  }
  int n = 0;
  int runTop = -1, left = width_, right = 0;
  auto close = [&](int bottom) {
    // The merged rectangle also covers the unchanged rows between. Columns 10..20 of rows 240..248
    // joined with columns 50..60 of rows 256..264 give x 10, width 50, y 240, height 24.
    if (n == kMaxRects) {  // fold into the last rectangle
      ChangedRect& last = out[n - 1];
      const int l = last.x < left ? last.x : left;
      const int r = last.x + last.width > right ? last.x + last.width : right;
      last = ChangedRect{l, last.y, r - l, bottom - last.y};
    } else {
      out[n++] = ChangedRect{left, runTop, right - left, bottom - runTop};
    }
    runTop = -1;
    left = width_;
    right = 0;
  };
  for (int y0 = 0; y0 < height_; y0 += kBandRows) {
    const int y1 = y0 + kBandRows < height_ ? y0 + kBandRows : height_;
    if (BandEqual(frame, pitch, shown, width_, y0, y1)) {
      if (runTop >= 0) close(y0);
      continue;
    }
    if (runTop < 0) runTop = y0;
    WidenColumns(frame, pitch, shown, width_, y0, y1, &left, &right);
    // Must follow WidenColumns, which still needs the old rows.
    CopyRows(frame, pitch, shown, width_, y0, y1);
  }
  // A run touching the bottom edge meets no equal band that would close it.
  if (runTop >= 0) close(height_);
  return n;
}
