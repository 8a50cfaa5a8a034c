// 16-bit RGB555 pictures for the content tools: TGA/TGC/PNG files and whole-file helpers.
#include "image16.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"

// Widens 555 pixels to 8-bit channels for PNG output and moves whole files between disk and byte
// vectors. WritePng expands each pixel through Rgb555To888 into one packed buffer, while WriteTga
// takes finished byte images from the encoders and hands them to WriteBytes. Refilling the low
// three bits from the top ones turns 31 into 255 and 16 into 132, so full white stays full white.
void Rgb555To888(uint16_t v, uint8_t* r, uint8_t* g, uint8_t* b) {
  int r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
  *r = uint8_t((r5 << 3) | (r5 >> 2));
  *g = uint8_t((g5 << 3) | (g5 >> 2));
  *b = uint8_t((b5 << 3) | (b5 >> 2));
}

bool WritePng(const std::string& path, const Image16& img, const Image16* alpha) {
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> pixels(size_t(img.width) * img.height * channels);
  uint8_t* p = pixels.data();
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x, p += channels) {
      Rgb555To888(img.at(x, y), &p[0], &p[1], &p[2]);
      if (alpha) {
        uint8_t ar, ag, ab;
        Rgb555To888(alpha->at(x, y), &ar, &ag, &ab);
        p[3] = uint8_t((ar + ag + ab) / 3);
      }
    }
  return WritePngFile(path.c_str(), img.width, img.height, pixels.data(), channels);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path p(path);
  // A bare file name has an empty parent path, so the step is skipped for it. This overload throws
  // when a directory cannot be made, rather than returning false.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  bytes->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

void WriteTga(const std::string& pathNoExt, const Image16& img, bool twin) {
  WriteBytes(pathNoExt + ".tga", TgaBytes(img));
  if (twin) WriteBytes(pathNoExt + ".TGC", TgcBytes(img));
}
