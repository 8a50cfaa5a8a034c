// Generator "icon": the program's desktop icon as PNGs at every hicolor size and as an SVG.
#include "icon.h"

#include <cairo-svg.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "draw.h"
#include "icon_art.h"
#include "generators.h"
#include "textures.h"

namespace {

// One card of the fan, drawn upright with its bottom centre at the origin, in 256-box units.
// Cards under another show their pip in the upper left, which the next card leaves uncovered.
void Card(cairo_t* cr, int suit, bool top, bool corners) {
  const double w = 84, h = 122, r = 10;
  RoundedRect(cr, -w / 2 + 3, -h + 5, w, h, r);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  RoundedRect(cr, -w / 2, -h, w, h, r);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, -h, 0, 0);
  cairo_pattern_add_color_stop_rgb(face, 0, 1.0, 0.99, 0.95);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.93, 0.90, 0.82);
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgb(cr, 0.33, 0.26, 0.18);
  cairo_stroke(cr);
  const bool red = suit == 1 || suit == 3;
  auto ink = [&] {
    if (red) cairo_set_source_rgb(cr, 0.80, 0.10, 0.09);
    else cairo_set_source_rgb(cr, 0.08, 0.08, 0.11);
  };
  if (top) SuitPath(cr, suit, 0, -h * 0.52, 56);
  else SuitPath(cr, suit, -w * 0.14, -h * 0.62, 42);
  ink();
  cairo_fill(cr);
  if (!corners) return;
  UseFont(cr, Face::SerifBold, 26);
  ink();
  ShowTextCentred(cr, "A", -w / 2 + 16, -h + 28);
  SuitPath(cr, suit, -w / 2 + 16, -h + 42, 16);
  cairo_fill(cr);
}

}  // namespace

void DrawIconArt(cairo_t* cr, int size) {
  cairo_save(cr);
  cairo_scale(cr, size / 256.0, size / 256.0);
  // felt tile with a gold rim
  RoundedRect(cr, 8, 8, 240, 240, 46);
  cairo_pattern_t* felt = cairo_pattern_create_radial(128, 96, 20, 128, 128, 190);
  cairo_pattern_add_color_stop_rgb(felt, 0, 0.20, 0.52, 0.30);
  cairo_pattern_add_color_stop_rgb(felt, 1, 0.04, 0.20, 0.11);
  cairo_set_source(cr, felt);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(felt);
  SetGold(cr, 8, 8, 248, 248, 1.05);
  cairo_set_line_width(cr, size >= 128 ? 7 : 10);
  cairo_stroke(cr);
  DrawCardFan(cr, size >= 128);
  cairo_restore(cr);
}

void DrawCardFan(cairo_t* cr, bool corners) {
  // three cards fanned from a point below the box's centre: spade, heart, diamond
  const int suits[3] = {0, 1, 3};
  for (int k = 0; k < 3; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 128, 232);
    cairo_rotate(cr, (k - 1) * 0.5);
    cairo_translate(cr, 0, -20);
    Card(cr, suits[k], k == 2, corners);
    cairo_restore(cr);
  }
}

namespace {

void WritePng(const std::string& path, int size) {
  Canvas c(size, size);
  DrawIconArt(c.cr, size);
  cairo_surface_flush(c.surface);
  cairo_surface_write_to_png(c.surface, path.c_str());
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The scalable icon: the 256 px art as vector paths (the corner letter becomes glyph outlines).
// cairo names surfaces by a process-wide counter; they are renumbered in order of appearance so
// the file is the same bytes however many surfaces the process made before.
void WriteSvg(const std::string& path) {
  std::string svg;
  cairo_surface_t* s = cairo_svg_surface_create_for_stream(AppendBytes, &svg, 256, 256);
  cairo_t* cr = cairo_create(s);
  DrawIconArt(cr, 256);
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  std::map<std::string, std::string> names;
  std::string out;
  const std::string key = "surface";
  size_t at = 0;
  for (size_t hit; (hit = svg.find(key, at)) != std::string::npos;) {
    size_t end = hit + key.size();
    while (end < svg.size() && std::isdigit(static_cast<unsigned char>(svg[end]))) ++end;
    out.append(svg, at, hit - at);
    const std::string name = svg.substr(hit, end - hit);
    if (end == hit + key.size()) {
      out += name;
    } else {
      auto it = names.try_emplace(name, key + std::to_string(names.size() + 1)).first;
      out += it->second;
    }
    at = end;
  }
  out.append(svg, at, std::string::npos);
  std::ofstream(path, std::ios::binary) << out;
}

// The browser page's maskable icon: the felt to every edge, the art inside the middle 70 %, so that
// a launcher's circle or rounded mask never cuts it.
void WriteMaskablePng(const std::string& path, int size) {
  Canvas c(size, size);
  cairo_set_source_rgb(c.cr, 0.04, 0.20, 0.11);
  cairo_paint(c.cr);
  cairo_save(c.cr);
  cairo_translate(c.cr, size * 0.15, size * 0.15);
  DrawIconArt(c.cr, static_cast<int>(size * 0.7));
  cairo_restore(c.cr);
  cairo_surface_flush(c.surface);
  cairo_surface_write_to_png(c.surface, path.c_str());
}

void Icon(const std::string& root) {
  std::filesystem::create_directories(root + "/icons/web");
  for (int size : kIconSizes) WritePng(root + "/icons/tavro" + std::to_string(size) + ".png", size);
  WriteSvg(root + "/icons/tavro.svg");
  // The web app manifest's icons: 192 and 512 pixels, and a maskable one.
  for (int size : {192, 512}) WritePng(root + "/icons/web/tavro" + std::to_string(size) + ".png", size);
  WriteMaskablePng(root + "/icons/web/tavro-maskable512.png", 512);
}

GeneratorRegistrar reg("icon", 0, Icon);

}  // namespace

void DrawIconPng(const std::string& path, int size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WritePng(path, size);
}
