// Generator "windowicon" (build time only): the SDL window's icon as pixels for the program to build in.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "draw.h"
#include "generators.h"
#include "icon.h"

namespace {

constexpr int kSize = 64;

// cairo's premultiplied ARGB32 as straight ARGB, rounded as cairo's own PNG writer rounds, so
// the pixels equal those of icons/tavro64.png.
uint32_t Straight(uint32_t p) {
  const uint32_t a = p >> 24;
  if (a == 0) return 0;
  auto c = [&](int shift) { return ((((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
  return (a << 24) | c(16) | c(8) | c(0);
}

// icons/window_icon.inc: the definitions of kWindowIconSize and kWindowIconPixels (row-major,
// top row first, straight 0xAARRGGBB), for the SDL backend to include.
void WindowIcon(const std::string& root) {
  Canvas c(kSize, kSize);
  DrawIconArt(c.cr, kSize);
  cairo_surface_flush(c.surface);
  std::string out =
      "// Drawn by tavro-mkdata --only windowicon: the icon art at 64 px, straight ARGB, top row first.\n"
      "constexpr int kWindowIconSize = 64;\n"
      "constexpr uint32_t kWindowIconPixels[64 * 64] = {\n";
  char word[16];
  for (int y = 0; y < kSize; ++y) {
    const uint32_t* row = c.row(y);
    for (int x = 0; x < kSize; ++x) {
      std::snprintf(word, sizeof word, "%s0x%08X,", x % 8 ? " " : "    ", static_cast<unsigned>(Straight(row[x])));
      out += word;
      if (x % 8 == 7) out += '\n';
    }
  }
  out += "};\n";
  std::filesystem::create_directories(root + "/icons");
  const std::string path = root + "/icons/window_icon.inc";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out;
  if (!file.flush()) std::fprintf(stderr, "tavro-mkdata: cannot write %s\n", path.c_str());
}

GeneratorRegistrar reg("windowicon", -1, WindowIcon);

}  // namespace
