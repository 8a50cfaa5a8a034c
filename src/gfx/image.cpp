// Image files: TGA (16-bit, 24-bit raw and run-length) and TGC loading, twin names, word-run decoding.
#include "gfx/image.h"

#include <cstdio>
#include <cstring>

#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"

namespace {

constexpr size_t kTgaHeaderSize = 18;

inline uint16_t Load16(const void* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Runs the word-run packets over output positions 0 .. skip + outPixels; out may be null (measure
// only), else position p >= skip goes to out[p - skip]. `complete` tells whether the walk ended at a
// terminator or a full output rather than at the end of the input.
size_t RunPackets(const uint16_t* stream, size_t words, uint16_t* out, size_t skip, size_t outPixels,
                  size_t* written, bool* complete) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(stream);
  const size_t total = skip + outPixels;
  size_t i = 0, o = 0;
  *complete = false;
  // Copies the literal words for positions o .. o + k that lie at or after skip.
  auto literal = [&](size_t k) {
    const size_t lo = o > skip ? o : skip;
    if (out && lo < o + k) std::memcpy(out + (lo - skip), s + 2 * (i + lo - o), 2 * (o + k - lo));
  };
  while (true) {
    if (o >= total) {
      *complete = true;
      break;
    }
    if (i >= words) break;
    uint16_t control = Load16(s + 2 * i++);
    if (control == 0xFFFF) {
      *complete = true;
      break;
    }
    size_t n = control & 0x7FFF;
    size_t room = total - o;
    if (control & 0x8000) {
      size_t k = n < room ? n : room;
      if (k > words - i) {
        k = words - i;
        literal(k);
        o += k;
        i = words;
        break;
      }
      literal(k);
      o += k;
      i += k;
      if (k < n) {  // output full inside a literal run
        *complete = true;
        break;
      }
    } else {
      if (i >= words) break;
      uint16_t value = Load16(s + 2 * i++);
      size_t k = n < room ? n : room;
      if (out)
        for (size_t j = o > skip ? o : skip; j < o + k; j++) out[j - skip] = value;
      o += k;
    }
  }
  *written = o > skip ? o - skip : 0;
  return i;
}

uint16_t From24(const uint8_t* p) {
  return uint16_t(((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3));
}

// Walks the run-length packets of a 24-bit TGA; returns 1 when they yield `pixels` pixels within the
// input. With out given, writes the expanded bytes (3 per pixel).
int ExpandTgaRuns(const uint8_t* in, size_t size, size_t pixels, uint8_t* out) {
  size_t i = 0, o = 0;
  while (o < pixels) {
    if (i >= size) return 0;
    uint8_t header = in[i++];
    size_t count = size_t(header & 0x7F) + 1;
    if (count > pixels - o) count = pixels - o;
    if (header & 0x80) {
      if (size - i < 3) return 0;
      if (out)
        for (size_t k = 0; k < count; k++) std::memcpy(out + 3 * (o + k), in + i, 3);
      i += 3;
    } else {
      if ((size - i) / 3 < count) return 0;
      if (out) std::memcpy(out + 3 * o, in + i, 3 * count);
      i += 3 * count;
    }
    o += count;
  }
  return 1;
}

ImageFileCheck Corrupt(const char* reason) { return {kImageCorrupt, reason, 0, 0}; }

// Header bytes a file's size is judged by: the TGA header, or the TGC's width and height.
size_t HeaderBytes(int isTgc) { return isTgc ? 4 : kTgaHeaderSize; }

// The most bytes a file with this header can use: the header and the pixel data it describes
// (3 bytes a pixel raw, at most 4 in run-length packets; a word-run stream without empty runs
// takes at most two words a pixel and its terminator). Bytes past that are never read.
uint64_t DescribedBytes(const uint8_t* head, int isTgc) {
  if (isTgc) {
    const uint64_t pixels = uint64_t(Load16(head)) * Load16(head + 2);
    return pixels > kMaxImagePixels ? 4 : 4 + 2 * (2 * pixels + 1);
  }
  const uint64_t pixels = uint64_t(Load16(head + 12)) * Load16(head + 14);
  if (pixels > kMaxImagePixels) return kTgaHeaderSize;  // refused on its header
  switch (head[16]) {
    case 16: return kTgaHeaderSize + 2 * pixels;
    case 24: return kTgaHeaderSize + (head[2] == 10 ? 4 : 3) * pixels;
    default: return kTgaHeaderSize;  // another depth loads as null
  }
}

}  // namespace

size_t DecodeWordRuns(const uint16_t* stream, size_t streamWords, uint16_t* out, size_t outPixels) {
  return DecodeWordRunsFrom(stream, streamWords, 0, out, outPixels);
}

size_t DecodeWordRunsFrom(const uint16_t* stream, size_t streamWords, size_t skip, uint16_t* out,
                          size_t outPixels) {
  size_t written;
  bool complete;
  RunPackets(stream, streamWords, out, skip, outPixels, &written, &complete);
  return written;
}

int WordRunStreamFits(const uint16_t* stream, size_t streamWords, size_t outPixels, size_t* wordsRead) {
  size_t written;
  bool complete;
  const size_t read = RunPackets(stream, streamWords, nullptr, 0, outPixels, &written, &complete);
  if (wordsRead) *wordsRead = read;
  return complete ? 1 : 0;
}

void TwinName(const char* name, const char* extension, char* out, size_t capacity) {
  if (capacity == 0) return;
  size_t limit = capacity - 1 < 250 ? capacity - 1 : 250;
  size_t n = 0;
  while (name[n] && name[n] != '.' && n < limit) n++;
  std::memcpy(out, name, n);
  for (size_t k = 0; extension[k] && n < limit; k++) out[n++] = extension[k];
  out[n] = 0;
}

ImageFileCheck CheckImageBytes(const uint8_t* bytes, size_t size, int isTgc) {
  if (isTgc) {
    if (size < 4) return Corrupt("compressed image shorter than its 4-byte header");
    int w = Load16(bytes), h = Load16(bytes + 2);
    if (w == 0 || h == 0) return Corrupt("zero width or height");
    if (uint32_t(w) * uint32_t(h) > kMaxImagePixels) return Corrupt("picture too large");
    return {kImageLoadable, nullptr, w, h};
  }
  if (size < kTgaHeaderSize) return Corrupt("file shorter than the 18-byte header");
  int type = bytes[2];
  int w = Load16(bytes + 12), h = Load16(bytes + 14);
  int depth = bytes[16];
  if (depth != 16 && depth != 24) return {kImageOtherDepth, nullptr, w, h};
  if (depth == 16 && type != 2) return {kImageNotUncompressed16, nullptr, w, h};
  if (w == 0 || h == 0) return Corrupt("zero width or height");
  uint64_t pixels = uint64_t(w) * uint64_t(h);
  if (pixels > kMaxImagePixels) return Corrupt("picture too large");
  size_t data = size - kTgaHeaderSize;
  if (depth == 16) {
    if (data < pixels * 2) return Corrupt("pixel data shorter than width x height");
  } else if (type == 10) {
    if (!ExpandTgaRuns(bytes + kTgaHeaderSize, data, size_t(pixels), nullptr))
      return Corrupt("run-length packets end before the last pixel");
  } else if (data < pixels * 3) {
    return Corrupt("pixel data shorter than width x height");
  }
  return {kImageLoadable, nullptr, w, h};
}

uint16_t* DecodeImageBytes(const uint8_t* bytes, size_t size, int isTgc, int* width, int* height) {
  ImageFileCheck c = CheckImageBytes(bytes, size, isTgc);
  if (c.status != kImageLoadable) return nullptr;
  size_t w = size_t(c.width), h = size_t(c.height), n = w * h;
  uint16_t* block = static_cast<uint16_t*>(AllocBlock(uint32_t(n * 2)));
  *width = c.width;
  *height = c.height;
  if (isTgc) {
    std::memset(block, 0, n * 2);  // a short stream leaves the rest zero
    DecodeWordRuns(reinterpret_cast<const uint16_t*>(bytes + 4), (size - 4) / 2, block, n);
    return block;
  }
  bool topDown = (bytes[17] & 0x20) != 0;
  const uint8_t* data = bytes + kTgaHeaderSize;
  if (bytes[16] == 16) {
    for (size_t r = 0; r < h; r++) {
      size_t dest = topDown ? r : h - 1 - r;
      std::memcpy(block + dest * w, data + r * w * 2, w * 2);
    }
    return block;
  }
  uint8_t* expanded = nullptr;
  if (bytes[2] == 10) {
    expanded = static_cast<uint8_t*>(AllocBlock(uint32_t(n * 3)));
    ExpandTgaRuns(data, size - kTgaHeaderSize, n, expanded);
    data = expanded;
  }
  for (size_t r = 0; r < h; r++) {
    uint16_t* dest = block + (topDown ? r : h - 1 - r) * w;
    const uint8_t* src = data + r * w * 3;
    for (size_t x = 0; x < w; x++) dest[x] = From24(src + 3 * x);
  }
  if (expanded) FreeBlock(&expanded);
  return block;
}

uint32_t ImageFileSize(const char* name) {
  char twin[256];
  TwinName(name, ".TGC", twin, sizeof twin);
  uint32_t size = FileSize(twin);
  return size > 0 ? size : FileSize(name);
}

uint16_t* LoadImageFile(const char* name, Image* image) {
  char twin[256];
  TwinName(name, ".TGC", twin, sizeof twin);
  int isTgc = 1;
  const char* path = twin;
  uint32_t size = FileSize(twin);
  if (size == 0) {
    isTgc = 0;
    path = name;
    size = FileSize(name);
    if (size == 0) {
      char text[320];
      std::snprintf(text, sizeof text, "Bad Targa Filename %s", name);
      FatalError(text);
    }
  }
  // Read only what the header describes: padding after the pixels costs nothing.
  uint32_t want = size;
  uint8_t head[kTgaHeaderSize];
  const size_t headBytes = HeaderBytes(isTgc);
  if (size >= headBytes && LoadWholeFile(path, head, uint32_t(headBytes)) == headBytes) {
    const uint64_t described = DescribedBytes(head, isTgc);
    if (described < want) want = uint32_t(described);
  }
  uint8_t* file = static_cast<uint8_t*>(AllocBlock(want));
  uint32_t got = LoadWholeFile(path, file, want);
  ImageFileCheck c = CheckImageBytes(file, got, isTgc);
  if (c.status != kImageLoadable) {
    FreeBlock(&file);
    if (c.status == kImageOtherDepth) return nullptr;
    char text[400];
    if (c.status == kImageNotUncompressed16)
      std::snprintf(text, sizeof text, "%s %s %d", "Must be 16 Bit Uncompressed", name, 0);
    else
      std::snprintf(text, sizeof text, "Bad Targa File %s: %s", path, c.reason);
    FatalError(text);
  }
  int w = 0, h = 0;
  uint16_t* block = DecodeImageBytes(file, got, isTgc, &w, &h);
  FreeBlock(&file);
  if (image) {
    image->pixels = block;
    image->width = w;
    image->height = h;
    image->keyColour = block[0];
  }
  return block;
}
