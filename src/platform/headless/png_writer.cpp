// Minimal PNG encoder: 8-bit RGB or RGBA, uncompressed deflate blocks, CRC-32 and Adler-32.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"

namespace {

// Builds a whole PNG in memory and writes it in one go. WritePngFile lays out the rows and wraps
// them in a zlib stream of stored blocks, and Chunk frames each section with its length, type and
// checksum. Nothing is compressed, so the file is slightly larger than its pixels.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    ready = true;
  }
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x >> 24));
  v.push_back(static_cast<uint8_t>(x >> 16));
  v.push_back(static_cast<uint8_t>(x >> 8));
  v.push_back(static_cast<uint8_t>(x));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so it starts here.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

bool WritePngFile(const char* path, int width, int height, const uint8_t* rgb, int channels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return false;
  std::vector<uint8_t> raw;
  size_t row = static_cast<size_t>(width) * channels;
  raw.reserve((row + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Each row starts with its filter type; 0 means the bytes are stored unfiltered.
    raw.push_back(0);
    raw.insert(raw.end(), rgb + row * y, rgb + row * (y + 1));
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes: 100000 bytes become blocks of 65535 and 34465, and
  // only the second carries the last-block flag.
  for (size_t pos = 0; pos < raw.size() || raw.empty();) {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // The format repeats the length with its bits inverted, low byte first.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    if (last) break;
  }
  // The Adler-32 sum is of the raw bytes, not the blocks, and is stored high byte first.
  Put32(z, (b << 16) | a);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, static_cast<uint32_t>(width));
  Put32(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(channels == 4 ? 6 : 2), 0, 0, 0});  // colour type RGB or RGBA
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Buffered bytes may reach the file only at the close, so its failure counts as a failed write.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}
