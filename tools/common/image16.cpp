// 16-bit RGB555 pictures for the content tools: conversion from cairo surfaces, TGA/TGC/PNG files.
#include "image16.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

void Rgb555To888(uint16_t v, uint8_t* r, uint8_t* g, uint8_t* b) {
  int r5 = (v >> 10) & 31, g5 = (v >> 5) & 31, b5 = v & 31;
  *r = uint8_t((r5 << 3) | (r5 >> 2));
  *g = uint8_t((g5 << 3) | (g5 >> 2));
  *b = uint8_t((b5 << 3) | (b5 >> 2));
}

namespace {
// Rounds an 8-bit channel to five bits (nearest, not truncating).
inline int To5(int c) { return std::min(31, (c * 31 + 127) / 255); }
inline uint16_t Pack5(int r5, int g5, int b5) { return uint16_t((r5 << 10) | (g5 << 5) | b5); }
}  // namespace

Image16 SurfaceColour(cairo_surface_t* s, int ur, int ug, int ub) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  Image16 img(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      int a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      r += ur * (255 - a) / 255; g += ug * (255 - a) / 255; b += ub * (255 - a) / 255;
      img.at(x, y) = Pack5(To5(std::min(r, 255)), To5(std::min(g, 255)), To5(std::min(b, 255)));
    }
  }
  return img;
}

Image16 SurfaceColourKeyed(cairo_surface_t* s, uint16_t key, int ur, int ug, int ub, int minAlpha) {
  Image16 img = SurfaceColour(s, ur, ug, ub);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < img.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      if (int(row[x] >> 24) < minAlpha) img.at(x, y) = key;
      else if (img.at(x, y) == key) img.at(x, y) = key ^ 1;  // never key by accident
    }
  }
  return img;
}

Image16 SurfaceAlpha(cairo_surface_t* s) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  Image16 img(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      int a5 = To5(int(row[x] >> 24));
      img.at(x, y) = Pack5(a5, a5, a5);
    }
  }
  return img;
}

Image16 SurfaceAlphaDithered(cairo_surface_t* s) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  Image16 img(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      int a = int(row[x] >> 24);
      // a * 31 / 255 with the fraction decided by the threshold map
      int scaled = a * 31 * 16 / 255;
      int a5 = std::min(31, scaled / 16 + ((scaled % 16) > kBayer[y & 3][x & 3] ? 1 : 0));
      if (a == 0) a5 = 0;
      img.at(x, y) = Pack5(a5, a5, a5);
    }
  }
  return img;
}

Image16 SurfaceStraightColour(cairo_surface_t* s) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  Image16 img(w, h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      uint32_t p = row[x];
      int a = p >> 24;
      if (a == 0) { img.at(x, y) = 0; continue; }
      int r = ((p >> 16) & 255) * 255 / a, g = ((p >> 8) & 255) * 255 / a, b = (p & 255) * 255 / a;
      img.at(x, y) = Pack5(To5(std::min(r, 255)), To5(std::min(g, 255)), To5(std::min(b, 255)));
    }
  }
  return img;
}

std::vector<uint16_t> EncodeWordRuns(const uint16_t* v, size_t n) {
  std::vector<uint16_t> out;
  out.reserve(n / 2 + 8);
  size_t i = 0;
  size_t litStart = 0;
  auto flushLiteral = [&](size_t end) {
    while (litStart < end) {
      size_t len = std::min<size_t>(end - litStart, 32766);
      out.push_back(uint16_t(0x8000 | len));
      out.insert(out.end(), v + litStart, v + litStart + len);
      litStart += len;
    }
  };
  while (i < n) {
    size_t j = i + 1;
    while (j < n && v[j] == v[i] && j - i < 32767) ++j;
    size_t run = j - i;
    if (run >= 3) {  // a repeat packet pays off from three equal values on
      flushLiteral(i);
      out.push_back(uint16_t(run));
      out.push_back(v[i]);
      i = j;
      litStart = i;
    } else {
      i = j;
    }
  }
  flushLiteral(n);
  out.push_back(0xFFFF);
  return out;
}

size_t ExpandWordRuns(const uint16_t* s, size_t words, uint16_t* out, size_t outCount, bool* ok) {
  size_t p = 0, o = 0;
  *ok = false;
  while (p < words) {
    uint16_t c = s[p++];
    if (c == 0xFFFF) { *ok = true; return o; }
    size_t n = c & 0x7FFF;
    if (c & 0x8000) {
      if (p + n > words || o + n > outCount) return o;
      std::copy(s + p, s + p + n, out + o);
      p += n;
    } else {
      if (p >= words || o + n > outCount) return o;
      std::fill(out + o, out + o + n, s[p++]);
    }
    o += n;
  }
  return o;
}

namespace {
void Put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
uint16_t Get16(const std::vector<uint8_t>& b, size_t o) { return uint16_t(b[o] | (b[o + 1] << 8)); }
}  // namespace

std::vector<uint8_t> TgaBytes(const Image16& img) {
  std::vector<uint8_t> b(18, 0);
  b[2] = 2;
  b[12] = uint8_t(img.width); b[13] = uint8_t(img.width >> 8);
  b[14] = uint8_t(img.height); b[15] = uint8_t(img.height >> 8);
  b[16] = 16;
  b[17] = 0x20 | 1;  // top-down rows, one attribute bit
  b.reserve(18 + img.pixels.size() * 2);
  for (uint16_t p : img.pixels) Put16(b, p);
  return b;
}

std::vector<uint8_t> TgcBytes(const Image16& img) {
  std::vector<uint8_t> b;
  Put16(b, uint16_t(img.width));
  Put16(b, uint16_t(img.height));
  for (uint16_t w : EncodeWordRuns(img.pixels.data(), img.pixels.size())) Put16(b, w);
  return b;
}

bool DecodeTga(const std::vector<uint8_t>& b, Image16* out, std::string* err) {
  if (b.size() < 18) { *err = "shorter than a TGA header"; return false; }
  int type = b[2], w = Get16(b, 12), h = Get16(b, 14), depth = b[16], desc = b[17];
  bool topDown = desc & 0x20;
  if (w == 0 || h == 0) { *err = "zero width or height"; return false; }
  Image16 img(w, h);
  size_t n = size_t(w) * h;
  auto place = [&](size_t i, uint16_t v) {
    size_t row = i / w, col = i % w;
    if (!topDown) row = h - 1 - row;
    img.at(int(col), int(row)) = v;
  };
  if (depth == 16) {
    if (type != 2) { *err = "16-bit TGA must be uncompressed (type 2)"; return false; }
    if (b.size() < 18 + n * 2) { *err = "pixel data shorter than width x height"; return false; }
    for (size_t i = 0; i < n; ++i) place(i, Get16(b, 18 + 2 * i));
  } else if (depth == 24) {
    std::vector<uint8_t> rgb;
    if (type == 10) {
      size_t p = 18;
      while (rgb.size() < n * 3) {
        if (p >= b.size()) { *err = "run-length data ends early"; return false; }
        int hdr = b[p++], count = (hdr & 127) + 1;
        if (hdr & 128) {
          if (p + 3 > b.size()) { *err = "run-length data ends early"; return false; }
          for (int k = 0; k < count; ++k) rgb.insert(rgb.end(), b.begin() + p, b.begin() + p + 3);
          p += 3;
        } else {
          if (p + 3 * size_t(count) > b.size()) { *err = "run-length data ends early"; return false; }
          rgb.insert(rgb.end(), b.begin() + p, b.begin() + p + 3 * count);
          p += 3 * count;
        }
      }
    } else {
      if (b.size() < 18 + n * 3) { *err = "pixel data shorter than width x height"; return false; }
      rgb.assign(b.begin() + 18, b.begin() + 18 + n * 3);
    }
    for (size_t i = 0; i < n; ++i)
      place(i, uint16_t(((rgb[3 * i + 2] >> 3) << 10) | ((rgb[3 * i + 1] >> 3) << 5) | (rgb[3 * i] >> 3)));
  } else {
    *err = "pixel depth " + std::to_string(depth) + " (only 16 and 24 are read)";
    return false;
  }
  *out = std::move(img);
  return true;
}

bool DecodeTgc(const std::vector<uint8_t>& b, Image16* out, std::string* err) {
  if (b.size() < 6) { *err = "shorter than a TGC header"; return false; }
  int w = Get16(b, 0), h = Get16(b, 2);
  if (w == 0 || h == 0) { *err = "zero width or height"; return false; }
  std::vector<uint16_t> words((b.size() - 4) / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = Get16(b, 4 + 2 * i);
  Image16 img(w, h);
  bool ok;
  size_t got = ExpandWordRuns(words.data(), words.size(), img.pixels.data(), img.pixels.size(), &ok);
  if (!ok || got != img.pixels.size()) {
    *err = "word-run stream gives " + std::to_string(got) + " of " + std::to_string(img.pixels.size()) +
           " pixels" + (ok ? "" : " (stream broken or too long)");
    return false;
  }
  *out = std::move(img);
  return true;
}

bool WritePng(const std::string& path, const Image16& img, const Image16* alpha) {
  cairo_surface_t* s = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                  img.width, img.height);
  int stride = cairo_image_surface_get_stride(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < img.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      uint8_t r, g, b;
      Rgb555To888(img.at(x, y), &r, &g, &b);
      uint32_t a = 255;
      if (alpha) {
        uint8_t ar, ag, ab;
        Rgb555To888(alpha->at(x, y), &ar, &ag, &ab);
        a = (ar + ag + ab) / 3;
        r = uint8_t(r * a / 255); g = uint8_t(g * a / 255); b = uint8_t(b * a / 255);
      }
      row[x] = (a << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
  }
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path p(path);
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
