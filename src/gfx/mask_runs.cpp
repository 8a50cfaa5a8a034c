// Finding the skip, copy and blend runs of a blend mask's rows.
#include "gfx/mask_runs.h"

namespace {

MaskRunKind KindOf(uint16_t m) {
  if (m == 0) return MaskRunKind::Skip;
  return m >= 0x7FFE ? MaskRunKind::Copy : MaskRunKind::Blend;
}

}  // namespace

void BuildMaskRuns(const Image& mask, MaskRuns* out) {
  out->runs.clear();
  out->rowStart.clear();
  out->pixels = nullptr;
  out->width = out->height = 0;
  if (!mask.pixels || mask.width <= 0 || mask.height <= 0) return;
  constexpr int kMaxRun = 16383;
  out->rowStart.reserve(size_t(mask.height) + 1);
  for (int y = 0; y < mask.height; ++y) {
    out->rowStart.push_back(uint32_t(out->runs.size()));
    const uint16_t* row = mask.pixels + size_t(y) * mask.width;
    int x = 0;
    while (x < mask.width) {
      const MaskRunKind k = KindOf(row[x]);
      int n = 1;
      while (x + n < mask.width && n < kMaxRun && KindOf(row[x + n]) == k) ++n;
      out->runs.push_back(uint16_t((n << 2) | int(k)));
      x += n;
    }
  }
  out->rowStart.push_back(uint32_t(out->runs.size()));
  out->pixels = mask.pixels;
  out->width = mask.width;
  out->height = mask.height;
}
