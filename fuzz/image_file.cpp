// Fuzz target for image files: the first byte picks TGA or TGC, the rest is the file; loadable files
// are loaded through LoadImageFile and drawn with every blitter.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "gfx/blitters.h"
#include "gfx/image.h"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::vector<uint16_t> px = {1, 2, 3, 4, 5, 6, 0x8000, 0x7FFF, 9, 9, 9, 9};
  std::vector<uint32_t> rgb = {0xFFFFFF, 0, 0x123456, 0x123456, 0x123456, 7, 8, 9, 10, 11, 12, 13};
  MaybeWriteSeeds({Prefixed(0, MakeTga16(4, 3, px)), Prefixed(0, MakeTga16(4, 3, px, false)),
                   Prefixed(0, MakeTga24(4, 3, rgb, true, false)), Prefixed(0, MakeTga24(4, 3, rgb, false, true)),
                   Prefixed(1, MakeTgc(4, 3, px))});
  EnterTempData();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int isTgc = data[0] & 1;
  ImageFileCheck check = CheckImageBytes(data + 1, size - 1, isTgc);
  if (check.status == kImageCorrupt || check.status == kImageNotUncompressed16) return 0;  // fatal in the loader
  if (size - 1 == 0) return 0;  // an empty file counts as missing
  if (uint64_t(check.width) * uint64_t(check.height) > (1u << 20)) return 0;  // keeps executions fast
  RemoveFile("data/f.tgc");
  WriteFile(isTgc ? "data/f.tgc" : "data/f.tga", data + 1, size - 1);
  if (!isTgc) RemoveFile("data/f.tgc");
  Image img{};
  uint16_t* block = LoadImageFile("data\\f.tga", &img);
  if (!block) return 0;
  int x = int(data[0] >> 1) - 64;
  DrawImage(&img, x, -3);
  DrawImageKeyed(&img, x + 5, 7);
  DrawImageBlended(&img, nullptr, -x, 9);
  DrawImageBlended(&img, &img, x, x);
  ShadeThroughImage(&img, x, 1, -8);
  ShadeThroughImageScaled(&img, x, 2, 37, 5, 9);
  DrawImageScaled(&img, -x, x, 70, 3);
  DrawImageBlendedScaled(&img, &img, x, 0, 3, 90);
  FreeBlock(&block);
  return 0;
}
