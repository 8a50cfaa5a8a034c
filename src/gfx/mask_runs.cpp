// Finding the copied, blended and skipped runs of a blend mask's rows.
#include "gfx/mask_runs.h"

namespace {

constexpr int kMinCopy = 8;  // shorter opaque stretches are blended (the blend gives the source)
constexpr int kMinSkip = 4;  // shorter 0 stretches inside a blend run are blended (kept as they are)

inline bool Opaque(uint16_t m) { return m >= 0x7FFE; }

}  // namespace

void BuildMaskRuns(const Image& mask, MaskRuns* out) {
  out->rows.clear();
  out->runs.clear();
  out->copies.clear();
  out->blends.clear();
  out->edgeAt.clear();
  out->edgeRow.clear();
  out->edgeMask.clear();
  out->bands.clear();
  out->pixels = nullptr;
  out->width = out->height = 0;
  if (!mask.pixels || mask.width <= 0 || mask.height <= 0 || mask.width > 65535 || mask.height > 65535) return;
  const int w = mask.width;
  out->rows.reserve(size_t(mask.height));
  uint32_t bandEdges = 0;  // where the band being gathered starts in the edge list
  auto endBand = [&](uint32_t edgesEnd) {
    out->bands.push_back(MaskBand{uint32_t(out->copies.size()), uint32_t(out->blends.size()), edgesEnd});
    bandEdges = edgesEnd;
  };
  for (int y = 0; y < mask.height; ++y) {
    const uint16_t* row = mask.pixels + size_t(y) * w;
    int left = 0, right = w;
    while (left < w && row[left] == 0) ++left;
    while (right > left && row[right - 1] == 0) --right;
    MaskRowRuns rr{uint16_t(left), uint16_t(left), uint16_t(left), uint16_t(right), uint32_t(out->runs.size()), 0};
    int blendStart = -1;  // start of the blend run being gathered
    auto endBlend = [&](int end) {
      if (blendStart >= 0) out->runs.push_back(MaskRun{uint16_t(blendStart), uint16_t(end), 0});
      blendStart = -1;
    };
    for (int x = left; x < right;) {
      int e = x + 1;
      if (Opaque(row[x])) {
        while (e < right && Opaque(row[e])) ++e;
        if (e - x > rr.copyRight - rr.copyLeft) {
          rr.copyLeft = uint16_t(x);
          rr.copyRight = uint16_t(e);
        }
        if (e - x >= kMinCopy) {
          endBlend(x);
          out->runs.push_back(MaskRun{uint16_t(x), uint16_t(e), 1});
        } else if (blendStart < 0) {
          blendStart = x;
        }
      } else if (row[x] == 0) {
        while (e < right && row[e] == 0) ++e;
        if (e - x >= kMinSkip) endBlend(x);  // a gap inside [left, right) never starts a run
      } else {
        while (e < right && row[e] != 0 && !Opaque(row[e])) ++e;
        if (blendStart < 0) blendStart = x;
      }
      x = e;
    }
    endBlend(right);
    rr.count = uint32_t(out->runs.size() - rr.first);
    out->rows.push_back(rr);
    for (uint32_t k = rr.first; k < rr.first + rr.count; ++k) {
      const MaskRun& run = out->runs[k];
      if (run.copy) {
        out->copies.push_back(MaskRowRun{uint16_t(y), run.start, run.end});
      } else if (run.end - run.start > kMaskEdgeRun) {
        out->blends.push_back(MaskRowRun{uint16_t(y), run.start, run.end});
      } else {
        for (int x = run.start; x < run.end; ++x) {
          out->edgeAt.push_back(uint32_t(y) * uint32_t(w) + uint32_t(x));
          out->edgeRow.push_back(uint16_t(y));
          out->edgeMask.push_back(row[x]);
        }
      }
    }
    while (out->edgeAt.size() - bandEdges > size_t(kMaskBandEdges)) endBand(bandEdges + kMaskBandEdges);
    if ((y + 1) % kMaskBandRows == 0 || y + 1 == mask.height) endBand(uint32_t(out->edgeAt.size()));
  }
  out->pixels = mask.pixels;
  out->width = w;
  out->height = mask.height;
}
