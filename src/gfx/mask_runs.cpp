// Finding the skipped ends and the copied opaque run of a blend mask's rows.
#include "gfx/mask_runs.h"

void BuildMaskRuns(const Image& mask, MaskRuns* out) {
  out->rows.clear();
  out->pixels = nullptr;
  out->width = out->height = 0;
  if (!mask.pixels || mask.width <= 0 || mask.height <= 0 || mask.width > 65535) return;
  const int w = mask.width;
  out->rows.reserve(size_t(mask.height));
  for (int y = 0; y < mask.height; ++y) {
    const uint16_t* row = mask.pixels + size_t(y) * w;
    int left = 0, right = w;
    while (left < w && row[left] == 0) ++left;
    while (right > left && row[right - 1] == 0) --right;
    int bestL = left, bestR = left;
    for (int x = left; x < right;) {
      if (row[x] < 0x7FFE) {
        ++x;
        continue;
      }
      int e = x;
      while (e < right && row[e] >= 0x7FFE) ++e;
      if (e - x > bestR - bestL) {
        bestL = x;
        bestR = e;
      }
      x = e;
    }
    out->rows.push_back(MaskRowRuns{uint16_t(left), uint16_t(bestL), uint16_t(bestR), uint16_t(right)});
  }
  out->pixels = mask.pixels;
  out->width = w;
  out->height = mask.height;
}
