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

// A band of a whole-mask draw: where its copies, blends and edge pixels end in the lists
// (each band starts where the one before ends).
struct MaskBand {
  uint32_t copies, blends, edges;
};

struct MaskRuns {
  const uint16_t* pixels = nullptr;  // the mask these runs were found for
  int width = 0, height = 0;
  std::vector<MaskRowRuns> rows;
  std::vector<MaskRun> runs;
  // The same runs for a draw of the whole mask: copied runs, long blended runs, and the pixels
  // of the short blended runs (edge pixels): each one's offset in the mask (row x width +
  // column), its row and its mask value.
  std::vector<MaskRowRun> copies, blends;
  std::vector<uint32_t> edgeAt;
  std::vector<uint16_t> edgeRow, edgeMask;
  // The lists cut into bands of a few rows, drawn one after the other so each band's Screen
  // rows stay in the first-level cache while its edge pixels are read, blended and written.
  std::vector<MaskBand> bands;
};

// Rows in a band of a whole-mask draw, and the most edge pixels a band holds (a row with more
// is cut between bands).
constexpr int kMaskBandRows = 16;
constexpr int kMaskBandEdges = 256;

// Blended runs up to this long are drawn as edge pixels.
constexpr int kMaskEdgeRun = 8;

// Finds the runs of every row of `mask` (0 transparent, 0x7FFE and above opaque): opaque
// stretches of 8 pixels or more are copied, stretches of 4 or more 0 pixels skipped, the rest
// blended. A mask without pixels, or wider or taller than 65535, empties `out`.
void BuildMaskRuns(const Image& mask, MaskRuns* out);

// True when `runs` were found for `mask` as it is now (same pixel block and size).
inline bool MaskRunsFit(const MaskRuns& runs, const Image* mask) {
  return mask && mask->pixels && runs.pixels == mask->pixels && runs.width == mask->width &&
         runs.height == mask->height;
}
