// Fuzz target for sprite sets and ".S16" twins: the first byte picks the load kind and twin use, the
// rest is the file; sets that pass ValidateSpriteSet are loaded through LoadAnimation and drawn.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "gfx/blitters.h"
#include "gfx/sprites.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FixtureFrame a = SolidFrame(3, 2, 0x1234, 0x7FFF), b = SolidFrame(3, 2, 0x7FFF, 0x4210);
  a.alpha = {0, 5, 31, 16, 1, 30};
  b.alpha = {31, 31, 0, 0, 7, 8};
  MaybeWriteSeeds({Prefixed(0, MakeSpriteSet({a, b})), Prefixed(2, MakeSpriteSet({a, b, a, b}, true)),
                   Prefixed(3, MakeSpriteSet({a, b, b})), Prefixed(4, MakePalettedSet({a, b}, false)),
                   Prefixed(6, MakePalettedSet({a, b}, true)),
                   // A twin the check once accepted over its whole file while the loader refused it.
                   Prefixed(6, OverlappingTwinWithTail())});
  EnterTempData();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const int kKinds[4] = {0, 2, 3, 0};
  int kind = kKinds[(data[0] >> 1) & 3];
  int twin = (data[0] >> 2) & 1 ? 1 : 0;
  if (!ValidateSpriteSet(data + 1, size - 1, kind, twin, nullptr)) return 0;  // fatal in the loader
  if (twin) {
    static const uint8_t kPlain[] = {1, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x34, 0x12};
    WriteFile("data/s.ani", kPlain, sizeof kPlain);
    WriteFile("data/s.s16", data + 1, size - 1);
  } else {
    RemoveFile("data/s.s16");
    WriteFile("data/s.ani", data + 1, size - 1);
  }
  uint8_t* set = nullptr;
  LoadAnimation("data\\s.ani", &set, kind);
  SetClipRect(data[0] & 1 ? 3 : 0, 2, 60, 40);
  int n = SpriteFrameCount(set);
  for (int f = 0; f < n && f < 8; f++) {
    DrawSpriteFrame(set, 32, 24, f, 1.0f, kind);
    DrawSpriteFrame(set, -2, 47, f + n, 2.5f, kind);
    DrawSpriteFrame(set, 63, 0, f, 0.5f, kind);
  }
  FreeBlock(&set);
  return 0;
}
