// Runs of a blend mask's rows: the transparent ends skipped, the longest opaque run copied, found once so a masked draw blends only the rest.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/image.h"

// One mask row: columns [left, right) hold every pixel the mask lets through; [copyLeft,
// copyRight) inside them is the row's longest run of opaque pixels (empty when the row has
// none). Outside [left, right) the mask is 0.
struct MaskRowRuns {
  uint16_t left, copyLeft, copyRight, right;
};

struct MaskRuns {
  const uint16_t* pixels = nullptr;  // the mask these runs were found for
  int width = 0, height = 0;
  std::vector<MaskRowRuns> rows;
};

// Finds the runs of every row of `mask` (0 transparent, 0x7FFE and above opaque). A mask without
// pixels, or wider than 65535, empties `out`.
void BuildMaskRuns(const Image& mask, MaskRuns* out);

// True when `runs` were found for `mask` as it is now (same pixel block and size).
inline bool MaskRunsFit(const MaskRuns& runs, const Image* mask) {
  return mask && mask->pixels && runs.pixels == mask->pixels && runs.width == mask->width &&
         runs.height == mask->height;
}
