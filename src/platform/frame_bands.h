// Which parts of a 16-bit frame changed since the copy last shown: bands of rows compared with a kept copy.
#pragma once
#include <cstdint>
#include <vector>

// A rectangle of frame pixels that changed.
struct ChangedRect {
  int x, y, width, height;
};

class FrameBands {
 public:
  static constexpr int kBandRows = 8;
  // At most this many rectangles come back from one Compare; more changed runs of bands are
  // merged into the last one.
  static constexpr int kMaxRects = 16;

  // Sizes the kept copy for a width x height frame and makes the next Compare report the whole
  // frame. A size without area empties it.
  void Reset(int width, int height);
  // Makes the next Compare report the whole frame (after an expose, a resize, a return to the
  // foreground, a mode change).
  void Invalidate() { full_ = true; }
  // Compares `frame` (width x height pixels, rows `pitch` pixels apart) with the kept copy in
  // bands of kBandRows rows, takes the changed bands into the copy and stores in `out` the
  // changed runs of adjacent bands, each narrowed to the columns that differ in it. Returns the
  // number of rectangles stored (0 when nothing changed); after Reset or Invalidate one
  // rectangle, the whole frame. Allocation-free.
  int Compare(const uint16_t* frame, int pitch, ChangedRect* out);

  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  bool full_ = true;
  std::vector<uint16_t> shown_;
};
