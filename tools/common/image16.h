// 16-bit RGB555 pictures for the content tools: TGA/TGC/PNG files and whole-file helpers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Image16 {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> pixels;  // width * height RGB555 values, top row first
  Image16() = default;
  Image16(int w, int h, uint16_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  uint16_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint16_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Packs 8-bit channels into RGB555 (each channel keeps its top five bits).
constexpr uint16_t Rgb555(int r, int g, int b) {
  return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
// Expands an RGB555 value to 8-bit channels (r, g, b), replicating the top bits.
void Rgb555To888(uint16_t v, uint8_t* r, uint8_t* g, uint8_t* b);

// Word-run stream (literal and repeat packets, 0xFFFF terminator) of the given values.
std::vector<uint16_t> EncodeWordRuns(const uint16_t* values, size_t count);
// Expands a word-run stream; stops at 0xFFFF, at the end of input or when `outCount` values
// are written. Returns the number written; *ok is false when the stream ran out early.
size_t ExpandWordRuns(const uint16_t* stream, size_t words, uint16_t* out, size_t outCount, bool* ok);

// 16-bit uncompressed TGA bytes (type 2), rows stored top row first (descriptor bit 5).
std::vector<uint8_t> TgaBytes(const Image16& img);
// TGC twin bytes: width, height, word-run stream of the pixels.
std::vector<uint8_t> TgcBytes(const Image16& img);

// Reads a TGA (16-bit type 2, or 24-bit type 2 or 10) or TGC file image from bytes; bounds
// checked. Returns false with a reason in *err on malformed data.
bool DecodeTga(const std::vector<uint8_t>& bytes, Image16* out, std::string* err);
bool DecodeTgc(const std::vector<uint8_t>& bytes, Image16* out, std::string* err);

// Writes the picture as an RGB PNG, or RGBA with an alpha plane (same size, greyscale 555, the
// mean of its channels); colours are stored straight, not multiplied by alpha.
bool WritePng(const std::string& path, const Image16& img, const Image16* alpha = nullptr);

// Whole-file helpers; directories are created as needed.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool ReadBytes(const std::string& path, std::vector<uint8_t>* bytes);
// Writes name.tga and, when `twin` is set, the name.TGC twin (name is the path without extension).
void WriteTga(const std::string& pathNoExt, const Image16& img, bool twin = false);
