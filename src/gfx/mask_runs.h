// Runs of a blend mask's rows: transparent, opaque and edge stretches found once, so a masked draw skips and copies whole runs.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/image.h"

enum class MaskRunKind : uint8_t { Skip, Copy, Blend };

struct MaskRuns {
  const uint16_t* pixels = nullptr;  // the mask these runs were found for
  int width = 0, height = 0;
  std::vector<uint32_t> rowStart;    // height + 1 offsets into runs
  std::vector<uint16_t> runs;        // length << 2 | kind, lengths 1..16383
};

// Finds the runs of every row of `mask`: Skip where the mask is 0 (the screen stays), Copy where
// it is at least 0x7FFE (the image's pixel), Blend elsewhere. An empty mask empties `out`.
void BuildMaskRuns(const Image& mask, MaskRuns* out);

// True when `runs` were found for `mask` as it is now (same pixel block and size).
inline bool MaskRunsFit(const MaskRuns& runs, const Image* mask) {
  return mask && mask->pixels && runs.pixels == mask->pixels && runs.width == mask->width &&
         runs.height == mask->height;
}
