// Fuzz target: the content tools' TGA, TGC and sprite-set readers on arbitrary bytes, with round trips.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The readers live in the tools' shared library, which fuzz targets do not link: build them in.
#include "../tools/common/image_files.cpp"
#include "../tools/common/sprite_sets.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string err;
  Image16 img;
  if (DecodeTga(bytes, &img, &err)) {
    if (img.pixels.size() != size_t(img.width) * img.height) __builtin_trap();
    Image16 back;
    if (!DecodeTgc(TgcBytes(img), &back, &err) || back.pixels != img.pixels) __builtin_trap();
  }
  if (DecodeTgc(bytes, &img, &err) && img.pixels.size() != size_t(img.width) * img.height) __builtin_trap();
  for (int planes = -1; planes <= 1; ++planes) {
    SpriteSetInfo info;
    if (!ParseSpriteSet(bytes, planes, &info, &err)) continue;
    for (size_t k = 0; k < info.frames.size(); ++k)
      if (info.frames[k].pixels.size() != size_t(info.frames[k].width) * info.frames[k].height) __builtin_trap();
    if (!info.paletted && planes == 0) {
      SpriteSetInfo again;
      if (!ParseSpriteSet(SpriteSetBytes(info.frames, info.compressed), 0, &again, &err)) __builtin_trap();
      if (again.frames.size() != info.frames.size()) __builtin_trap();
      for (size_t k = 0; k < info.frames.size(); ++k)
        if (again.frames[k].pixels != info.frames[k].pixels) __builtin_trap();
    }
  }
  return 0;
}
