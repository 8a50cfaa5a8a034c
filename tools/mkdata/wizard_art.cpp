// Generator "wizard" (build time only): the Windows installer's welcome and finish picture, as BMPs.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw.h"
#include "generators.h"
#include "icon.h"
#include "little_endian.h"
#include "textures.h"

namespace {

// The picture's box in 96-dpi pixels: the installer's welcome and finish pages show it down
// their left side.
constexpr int kWidth = 164, kHeight = 314;


// The picture in the 164 x 314 box of the current user space: the felt of the table under the
// game's gold title and the icon's fan of aces, a row of the four suits below, a gold rule on
// the right edge where the page's white begins.
void DrawWizardArt(cairo_t* cr) {
  cairo_pattern_t* felt = cairo_pattern_create_radial(82, 170, 10, 82, 170, 240);
  cairo_pattern_add_color_stop_rgb(felt, 0, 0.20, 0.52, 0.30);
  cairo_pattern_add_color_stop_rgb(felt, 1, 0.03, 0.17, 0.09);
  cairo_set_source(cr, felt);
  cairo_paint(cr);
  cairo_pattern_destroy(felt);

  UseFont(cr, Face::SerifBoldItalic, 40);
  const double titleX = 82 - TextAdvance(cr, "Tavro") / 2, titleY = 82;
  cairo_move_to(cr, titleX + 1.5, titleY + 2);
  cairo_text_path(cr, "Tavro");
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_fill(cr);
  cairo_move_to(cr, titleX, titleY);
  cairo_text_path(cr, "Tavro");
  SetGold(cr, 0, titleY - 30, 0, titleY + 4, 1.15);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.8);
  cairo_set_source_rgba(cr, 0.3, 0.16, 0.02, 0.9);
  cairo_stroke(cr);
  cairo_move_to(cr, 30, titleY + 12.5);
  cairo_line_to(cr, 134, titleY + 12.5);
  SetGold(cr, 30, 0, 134, 0, 1.0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  // The fan spans about x 30..226 and y 80..228 of the icon's 256-unit box.
  cairo_save(cr);
  const double fan = 0.66;
  cairo_translate(cr, 82 - 128 * fan, 188 - 154 * fan);
  cairo_scale(cr, fan, fan);
  DrawCardFan(cr, true);
  cairo_restore(cr);

  const int suits[4] = {0, 1, 2, 3};
  for (int k = 0; k < 4; ++k) {
    SuitPath(cr, suits[k], 82 + (k - 1.5) * 22, 270, 13);
    SetGold(cr, 0, 262, 0, 278, 1.0);
    cairo_fill(cr);
  }

  cairo_rectangle(cr, kWidth - 2, 0, 2, kHeight);
  SetGold(cr, 0, 0, 0, kHeight, 0.95);
  cairo_fill(cr);
}

// A 24-bit bottom-up BMP (BITMAPINFOHEADER) of the opaque canvas, at `dpi` dots per inch.
std::vector<uint8_t> BmpFile(Canvas& c, int dpi) {
  const uint32_t stride = (static_cast<uint32_t>(c.width) * 3 + 3) & ~3u;
  const uint32_t bits = stride * static_cast<uint32_t>(c.height);
  const uint32_t perMetre = static_cast<uint32_t>(dpi * 10000 / 254);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 14 + 40 + bits);
  Put32(out, 0);
  Put32(out, 14 + 40);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(c.width));
  Put32(out, static_cast<uint32_t>(c.height));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, bits);
  Put32(out, perMetre);
  Put32(out, perMetre);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = c.height - 1; y >= 0; --y) {
    const uint32_t* row = c.row(y);
    for (int x = 0; x < c.width; ++x) {
      out.push_back(static_cast<uint8_t>(row[x]));
      out.push_back(static_cast<uint8_t>(row[x] >> 8));
      out.push_back(static_cast<uint8_t>(row[x] >> 16));
    }
    for (uint32_t pad = static_cast<uint32_t>(c.width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

// installer/wizard96.bmp, wizard144.bmp and wizard192.bmp: the picture for screens of 96, 144
// and 192 dpi (1, 1.5 and 2 times 164 x 314), so the installer never has to enlarge it.
void Wizard(const std::string& root) {
  std::filesystem::create_directories(root + "/installer");
  for (int dpi : {96, 144, 192}) {
    Canvas c(kWidth * dpi / 96, kHeight * dpi / 96);
    cairo_scale(c.cr, dpi / 96.0, dpi / 96.0);
    DrawWizardArt(c.cr);
    cairo_surface_flush(c.surface);
    const std::vector<uint8_t> bmp = BmpFile(c, dpi);
    const std::string path = root + "/installer/wizard" + std::to_string(dpi) + ".bmp";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    if (!file.flush()) std::fprintf(stderr, "tavro-mkdata: cannot write %s\n", path.c_str());
  }
}

GeneratorRegistrar reg("wizard", -1, Wizard);

}  // namespace
