// 16-bit picture files for the content tools: word runs, TGA and TGC encoding and checked decoding.
#include <algorithm>
#include <string>

#include "image16.h"

// Turns pictures into TGA and TGC bytes and back, with one word-run codec serving both TGC
// directions. In a stream, a count word with bit 15 set is followed by that many literal values,
// and one with it clear by a single value to repeat. The decoders weigh the claimed size against
// the input before they allocate a picture, and fill a local image that is moved to the caller
// only on success, so *out keeps its old content on failure.
std::vector<uint16_t> EncodeWordRuns(const uint16_t* v, size_t n) {
  std::vector<uint16_t> out;
  out.reserve(n / 2 + 8);
  size_t i = 0;
  size_t litStart = 0;
  auto flushLiteral = [&](size_t end) {
    while (litStart < end) {
      // A literal stops at 32766 values because 0x8000 | 32767 would be 0xFFFF, the terminator;
      // longer stretches are split over several packets.
      size_t len = std::min<size_t>(end - litStart, 32766);
      out.push_back(uint16_t(0x8000 | len));
      out.insert(out.end(), v + litStart, v + litStart + len);
      litStart += len;
    }
  };
  while (i < n) {
    // A repeat count must leave bit 15 clear, so 40000 equal values become packets of 32767 and
    // 7233.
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
      // Short runs stay pending: litStart does not move, so they join the literal flushed before
      // the next repeat or at the end. The values 5 5 7 7 7 give 0x8002 5 5, then 3 7, then
      // 0xFFFF.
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
    // Tested before bit 15, since the terminator would otherwise read as a literal of 32767
    // values. This is the only exit that sets *ok, so a full output without a terminator still
    // counts as broken.
    if (c == 0xFFFF) { *ok = true; return o; }
    size_t n = c & 0x7FFF;
    if (c & 0x8000) {
      // A packet is taken whole or not at all; one that would overrun the input or the output ends
      // decoding with the count reached so far.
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
// Does no bounds check, so callers must compare sizes first.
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
  size_t n = size_t(w) * h;
  // 24-bit run-length packets give at most 128 pixels for four bytes
  size_t most = depth == 24 && type == 10 ? (b.size() - 18) / 4 * 128 + 128 : (b.size() - 18) / 2;
  // A coarse limit that comes before the allocation, so a tiny file claiming 65535 x 65535 pixels
  // is refused without reserving gigabytes. The exact checks follow for each format.
  if (n > most) { *err = "pixel data shorter than width x height"; return false; }
  Image16 img(w, h);
  // Maps the i-th stored pixel to its place in the picture. In a bottom-up 4 x 3 file, pixel 1
  // lands in row 2, column 1.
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
      // Packets may run across row ends, and the last one may overshoot; the surplus is ignored
      // because only n pixels are placed below.
      while (rgb.size() < n * 3) {
        if (p >= b.size()) { *err = "run-length data ends early"; return false; }
        // The low seven bits hold the count less one: 0x83 repeats one triple four times, 0x03 is
        // followed by four triples.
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
    // The file stores blue, green, red, so red comes from the third byte of each triple.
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
  // a repeat packet gives at most 32767 pixels for two words: refuse sizes the stream cannot fill
  if (uint64_t(w) * h > uint64_t((b.size() - 4) / 4 + 1) * 32767) { *err = "stream too short for width x height"; return false; }
  std::vector<uint16_t> words((b.size() - 4) / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = Get16(b, 4 + 2 * i);
  Image16 img(w, h);
  bool ok;
  size_t got = ExpandWordRuns(words.data(), words.size(), img.pixels.data(), img.pixels.size(), &ok);
  // Both tests are needed: a stream can end properly with too few pixels, or fill the picture and
  // lack its terminator.
  if (!ok || got != img.pixels.size()) {
    *err = "word-run stream gives " + std::to_string(got) + " of " + std::to_string(img.pixels.size()) +
           " pixels" + (ok ? "" : " (stream broken or too long)");
    return false;
  }
  *out = std::move(img);
  return true;
}

