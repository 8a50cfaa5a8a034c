// Generator "winicon": the Windows program icon, icons/tavro.ico, with PNG images from 16 to 256 px.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generators.h"
#include "icon_art.h"
#include "little_endian.h"

namespace {

constexpr int kSizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};


// An icon directory (type 1) of PNG-compressed 32-bit images, smallest first, the image data
// following the directory in the same order. A size of 256 is written as 0.
std::vector<uint8_t> IcoFile(const std::vector<std::pair<int, std::vector<uint8_t>>>& images) {
  std::vector<uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (const auto& [size, png] : images) {
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, static_cast<uint32_t>(png.size()));
    Put32(out, offset);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const auto& image : images) out.insert(out.end(), image.second.begin(), image.second.end());
  return out;
}

void WinIcon(const std::string& root) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(root) / "icons";
  std::vector<std::pair<int, std::vector<uint8_t>>> images;
  for (int size : kSizes) {
    const fs::path png = folder / ("tavro.ico." + std::to_string(size) + ".png");
    DrawIconPng(png.string(), size);
    std::ifstream in(png, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(png);
    if (bytes.empty()) {
      std::fprintf(stderr, "tavro-mkdata: the %d px icon image was not drawn\n", size);
      return;
    }
    images.emplace_back(size, std::move(bytes));
  }
  const std::vector<uint8_t> ico = IcoFile(images);
  std::ofstream out(folder / "tavro.ico", std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
}

GeneratorRegistrar reg("winicon", 0, WinIcon);

}  // namespace
