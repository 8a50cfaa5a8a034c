// Run lists of a blend mask's rows: opaque runs to copy and edge runs to blend, found once so a masked draw skips the transparent rest.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/image.h"

// A stretch [start, end) of one mask row: copied when every pixel is opaque, else blended
// (it may hold a few opaque or 0 pixels, which the blend keeps exact).
struct MaskRun {
  uint16_t start, end;
  uint16_t copy;
};

// One mask row: columns [left, right) hold every pixel the mask lets through; [copyLeft,
// copyRight) inside them is the row's longest run of opaque pixels (empty when the row has
// none). Its runs are runs[first .. first + count), left to right; the columns between them
// and outside [left, right) are 0 in the mask.
struct MaskRowRuns {
  uint16_t left, copyLeft, copyRight, right;
  uint32_t first, count;
};

// A run with its row, for the whole-mask lists below.
struct MaskRowRun {
  uint16_t row, start, end;
};

struct MaskRuns {
  const uint16_t* pixels = nullptr;  // the mask these runs were found for
  int width = 0, height = 0;
  std::vector<MaskRowRuns> rows;
  std::vector<MaskRun> runs;
  // The same runs for a draw of the whole mask: copied runs, long blended runs, and the pixels
  // of the short blended runs (row << 16 | column) with their mask values.
  std::vector<MaskRowRun> copies, blends;
  std::vector<uint32_t> edges;
  std::vector<uint16_t> edgeMask;
};

// Blended runs up to this long are drawn as edge pixels.
constexpr int kMaskEdgeRun = 8;

// Finds the runs of every row of `mask` (0 transparent, 0x7FFE and above opaque): opaque
// stretches of 8 pixels or more are copied, stretches of 4 or more 0 pixels skipped, the rest
// blended. A mask without pixels, or wider than 65535, empties `out`.
void BuildMaskRuns(const Image& mask, MaskRuns* out);

// True when `runs` were found for `mask` as it is now (same pixel block and size).
inline bool MaskRunsFit(const MaskRuns& runs, const Image* mask) {
  return mask && mask->pixels && runs.pixels == mask->pixels && runs.width == mask->width &&
         runs.height == mask->height;
}
