// Sprite set files for the content tools: plain, word-run compressed and paletted (.S16) sets.
#include "sprite_sets.h"

#include <algorithm>
#include <array>
#include <map>

namespace {
// Builds and reads sprite sets: a header word with frame count and format flags, a table of
// absolute frame offsets, then the frames. SpriteSetBytes writes plain or word-run frames,
// S16Bytes writes paletted ones after passing each frame through QuantiseColours, and
// ParseSpriteSet reads all three kinds. SplitAlphaFrames sorts a frame list into the parallel
// colour and mask lists that S16Bytes takes. Both writers reserve the table first and patch in
// each offset as its frame begins.
void PutWord(std::vector<uint8_t>& b, uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
void Put32(std::vector<uint8_t>& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i)); }
uint32_t Get32(const std::vector<uint8_t>& b, size_t o) {
  return uint32_t(b[o]) | (uint32_t(b[o + 1]) << 8) | (uint32_t(b[o + 2]) << 16) | (uint32_t(b[o + 3]) << 24);
}
uint16_t GetWord(const std::vector<uint8_t>& b, size_t o) { return uint16_t(b[o] | (b[o + 1] << 8)); }

// Gives 0 to 31, rounded down: channels 1, 1, 0 yield 0, and S16Bytes leaves pixels with alpha 0
// out of its colour choice.
int Alpha5(uint16_t grey) { return (((grey >> 10) & 31) + ((grey >> 5) & 31) + (grey & 31)) / 3; }
}  // namespace

std::vector<uint8_t> SpriteSetBytes(const std::vector<Image16>& frames, bool compressed) {
  std::vector<uint8_t> b;
  uint32_t n = uint32_t(frames.size());
  Put32(b, n | (compressed ? 0x80000000u : 0));
  // Makes room for the table before any frame is appended, so with two frames the first offset is
  // 12.
  b.resize(4 + 4 * n);
  for (uint32_t i = 0; i < n; ++i) {
    Set32(b, 4 + 4 * i, uint32_t(b.size()));
    const Image16& f = frames[i];
    Put32(b, uint32_t(f.width));
    Put32(b, uint32_t(f.height));
    if (compressed) {
      for (uint16_t w : EncodeWordRuns(f.pixels.data(), f.pixels.size())) PutWord(b, w);
    } else {
      for (uint16_t p : f.pixels) PutWord(b, p);
    }
  }
  return b;
}

void SplitAlphaFrames(const std::vector<Image16>& frames, int kind, std::vector<Image16>* colours,
                      std::vector<Image16>* alphas) {
  // The outputs are cleared before frames is read, so neither may be the same vector as frames.
  colours->clear();
  alphas->clear();
  if (kind == 2) {
    // Colour and mask frames alternate here; an odd frame at the end has no partner and is
    // dropped.
    for (size_t k = 0; k + 1 < frames.size(); k += 2) {
      colours->push_back(frames[k]);
      alphas->push_back(frames[k + 1]);
    }
  } else if (kind == 3) {
    // Frame 0 is the one colour picture shared by all the masks after it, so four frames give
    // three pairs and a single frame gives none.
    for (size_t k = 1; k < frames.size(); ++k) {
      colours->push_back(frames[0]);
      alphas->push_back(frames[k]);
    }
  } else {
    *colours = frames;
  }
}

// Reduces a picture to at most maxColours (at least 1) by median cut over its distinct colours. A
// weight, one entry per pixel, marks with nonzero values the pixels that count; the others have no
// say in the palette. Counted pixels keep their colours when there are few enough already.
Image16 QuantiseColours(const Image16& img, const std::vector<uint8_t>* weight, int maxColours) {
  std::map<uint16_t, uint32_t> hist;
  for (size_t i = 0; i < img.pixels.size(); ++i)
    if (!weight || (*weight)[i]) ++hist[img.pixels[i] & 0x7FFF];
  Image16 out = img;
  // With no pixel that counts there is no colour to choose from, so the whole picture becomes 0.
  if (hist.empty()) {
    std::fill(out.pixels.begin(), out.pixels.end(), 0);
    return out;
  }
  if (int(hist.size()) > maxColours) {
    struct Box { std::vector<std::pair<uint16_t, uint32_t>> c; };
    std::vector<Box> boxes(1);
    for (auto& kv : hist) boxes[0].c.push_back(kv);
    auto ch = [](uint16_t v, int k) { return (v >> (10 - 5 * k)) & 31; };
    while (int(boxes.size()) < maxColours) {
      // split the box with the widest channel range (ties: the most populous)
      int best = -1, bestRange = 0, bestCh = 0;
      for (size_t i = 0; i < boxes.size(); ++i) {
        // A box with a single colour cannot be divided.
        if (boxes[i].c.size() < 2) continue;
        for (int k = 0; k < 3; ++k) {
          int lo = 31, hi = 0;
          for (auto& e : boxes[i].c) { lo = std::min(lo, ch(e.first, k)); hi = std::max(hi, ch(e.first, k)); }
          // Strictly greater, so on equal ranges the box and channel found first are kept.
          if (hi - lo > bestRange) { bestRange = hi - lo; best = int(i); bestCh = k; }
        }
      }
      if (best < 0) break;
      auto& c = boxes[best].c;
      // Falling back to the colour value gives a fixed order among entries equal in the split
      // channel, which keeps the result repeatable.
      std::stable_sort(c.begin(), c.end(), [&](auto& a, auto& b) {
        return ch(a.first, bestCh) != ch(b.first, bestCh) ? ch(a.first, bestCh) < ch(b.first, bestCh) : a.first < b.first;
      });
      uint64_t total = 0, acc = 0;
      for (auto& e : c) total += e.second;
      size_t cut = 1;
      // Cuts where the running pixel count reaches half the total: counts 5, 1, 1 are cut after
      // the first colour. Stopping before the last entry leaves at least one colour on each side.
      for (size_t i = 0; i + 1 < c.size(); ++i) {
        acc += c[i].second;
        cut = i + 1;
        if (acc * 2 >= total) break;
      }
      Box nb;
      nb.c.assign(c.begin() + long(cut), c.end());
      c.resize(cut);
      // Comes last because c refers into boxes, and growing the vector may move its elements.
      boxes.push_back(std::move(nb));
    }
    std::map<uint16_t, uint16_t> remap;
    for (auto& bx : boxes) {
      uint64_t s[3] = {0, 0, 0}, total = 0;
      for (auto& e : bx.c) {
        for (int k = 0; k < 3; ++k) s[k] += uint64_t(ch(e.first, k)) * e.second;
        total += e.second;
      }
      // The mean is weighted by pixel count, and adding total / 2 rounds it to nearest: a sum of 7
      // over 2 pixels gives 4.
      uint16_t mean = uint16_t(((s[0] + total / 2) / total) << 10 | ((s[1] + total / 2) / total) << 5 |
                               ((s[2] + total / 2) / total));
      for (auto& e : bx.c) remap[e.first] = mean;
    }
    for (size_t i = 0; i < out.pixels.size(); ++i)
      if (!weight || (*weight)[i]) out.pixels[i] = remap[out.pixels[i] & 0x7FFF];
  }
  uint16_t first = 0xFFFF;
  for (size_t i = 0; i < out.pixels.size(); ++i)
    if (!weight || (*weight)[i]) first = std::min<uint16_t>(first, out.pixels[i] & 0x7FFF);
  // Pixels that do not count take the lowest colour in use, so they add no palette entry of their
  // own.
  for (size_t i = 0; i < out.pixels.size(); ++i)
    if (weight && !(*weight)[i]) out.pixels[i] = first;
  return out;
}

// Expects alphas to be empty or to hold one mask per frame with as many pixels as the frame.
// *quantised receives the number of frames with more than 255 distinct colours among the pixels
// that count.
std::vector<uint8_t> S16Bytes(const std::vector<Image16>& frames, const std::vector<Image16>& alphas,
                              int* quantised) {
  std::vector<uint8_t> b;
  uint32_t n = uint32_t(frames.size());
  Put32(b, n | 0x40000000u);
  b.resize(4 + 4 * n);
  if (quantised) *quantised = 0;
  for (uint32_t i = 0; i < n; ++i) {
    Set32(b, 4 + 4 * i, uint32_t(b.size()));
    Image16 f = frames[i];
    // Bit 15 is cleared first so that values differing only there share one palette entry.
    for (auto& p : f.pixels) p &= 0x7FFF;
    std::vector<uint8_t> alpha;
    if (!alphas.empty()) {
      alpha.resize(f.pixels.size());
      for (size_t k = 0; k < alpha.size(); ++k) alpha[k] = uint8_t(Alpha5(alphas[i].pixels[k]));
    }
    std::vector<uint16_t> colours;
    {
      std::vector<uint16_t> seen;
      for (size_t k = 0; k < f.pixels.size(); ++k)
        if (alpha.empty() || alpha[k]) seen.push_back(f.pixels[k]);
      std::sort(seen.begin(), seen.end());
      // unique removes only neighbouring duplicates, so the count relies on the sort before it.
      if (quantised && std::unique(seen.begin(), seen.end()) - seen.begin() > 255) ++*quantised;
    }
    // The game draws an opaque paletted frame with every palette colour (no key), so colours are
    // stored as they are.
    for (int limit = 255; limit > 1; --limit) {
      Image16 q = QuantiseColours(f, alpha.empty() ? nullptr : &alpha, limit);
      colours.assign(q.pixels.begin(), q.pixels.end());
      std::sort(colours.begin(), colours.end());
      colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
      // The reduced picture must replace f, because the indices written below are looked up in a
      // palette built from its pixels.
      if (colours.size() <= 255) { f = std::move(q); break; }
    }
    Put32(b, uint32_t(f.width));
    Put32(b, uint32_t(f.height));
    PutWord(b, uint16_t(colours.size()));
    for (uint16_t c : colours) PutWord(b, c);
    // The palette is sorted and holds each pixel value of f, so the binary search lands on the
    // exact entry, and 255 entries at most keep the index within a byte.
    for (uint16_t p : f.pixels)
      b.push_back(uint8_t(std::lower_bound(colours.begin(), colours.end(), p) - colours.begin()));
    // One byte per pixel, 0 to 31; a frame without a mask adds nothing here.
    b.insert(b.end(), alpha.begin(), alpha.end());
  }
  return b;
}

// With alphaPlanes 1 a paletted frame must be followed by a plane, a negative value decides from
// the room left, and other values read none. Results gather in a local and reach *out only when
// the whole set is good.
bool ParseSpriteSet(const std::vector<uint8_t>& b, int alphaPlanes, SpriteSetInfo* out, std::string* err) {
  SpriteSetInfo info;
  if (b.size() < 4) { *err = "shorter than a set header"; return false; }
  info.header = Get32(b, 0);
  info.compressed = info.header & 0x80000000u;
  info.paletted = info.header & 0x40000000u;
  uint32_t n = info.header & 0x0FFFFFFFu;
  if (info.header & 0x30000000u) { *err = "header bits 28-29 set"; return false; }
  if (info.compressed && info.paletted) { *err = "both compressed and paletted"; return false; }
  if (uint64_t(4) + 4ull * n > b.size()) { *err = "frame offset table runs past the end"; return false; }
  for (uint32_t i = 0; i < n; ++i) {
    size_t off = Get32(b, 4 + 4 * i);
    // A frame ends where the next one starts, or at the end of the file, so offsets must rise with
    // the frame number.
    size_t end = i + 1 < n ? Get32(b, 4 + 4 * (i + 1)) : b.size();
    if (off + 8 > b.size() || end > b.size() || end < off + 8) {
      *err = "frame " + std::to_string(i) + " offset out of range"; return false;
    }
    int32_t w = int32_t(Get32(b, off)), h = int32_t(Get32(b, off + 4));
    // Read as signed, so a size with its top bit set fails the first tests; the upper limit keeps
    // the pixel product small.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) { *err = "frame " + std::to_string(i) + " has a bad size"; return false; }
    size_t px = size_t(w) * h, p = off + 8;
    // Plain and paletted frames need at least one byte per pixel, which allows a refusal before
    // the picture is allocated.
    if (!info.compressed && px > b.size()) { *err = "frame " + std::to_string(i) + " larger than the file"; return false; }
    if (info.compressed && px > ((end - p) / 4 + 1) * 32767) { *err = "frame " + std::to_string(i) + " stream too short for its size"; return false; }
    Image16 f(w, h);
    if (info.paletted) {
      if (p + 2 > b.size()) { *err = "palette missing"; return false; }
      int c = GetWord(b, p);
      p += 2;
      if (c > 255 || c == 0 || p + 2 * size_t(c) + px > b.size()) { *err = "frame " + std::to_string(i) + " palette or indices out of range"; return false; }
      std::vector<uint16_t> pal(static_cast<size_t>(c));
      for (int k = 0; k < c; ++k) pal[k] = GetWord(b, p + 2 * k);
      p += 2 * size_t(c);
      for (size_t k = 0; k < px; ++k) {
        // Checked before the lookup, as pal holds just c entries.
        if (b[p + k] >= c) { *err = "index beyond palette"; return false; }
        f.pixels[k] = pal[b[p + k]];
      }
      p += px;
      bool planes = alphaPlanes == 1 || (alphaPlanes < 0 && end - p >= px);
      if (planes) {
        if (p + px > b.size()) { *err = "alpha plane missing"; return false; }
        info.alphaPlanes.emplace_back(b.begin() + long(p), b.begin() + long(p + px));
        info.hasAlpha = true;
      }
      info.colourCounts.push_back(c);
    } else if (info.compressed) {
      if (px > ((end - p) / 4 + 1) * 32767) { *err = "frame " + std::to_string(i) + " stream too short for its size"; return false; }
      // Takes words only up to the next frame, so a stream lacking its terminator cannot run on
      // into that frame's data.
      std::vector<uint16_t> words((end - p) / 2);
      for (size_t k = 0; k < words.size(); ++k) words[k] = GetWord(b, p + 2 * k);
      bool ok;
      if (ExpandWordRuns(words.data(), words.size(), f.pixels.data(), px, &ok) != px || !ok) {
        *err = "frame " + std::to_string(i) + " word-run stream does not give width x height pixels"; return false;
      }
    } else {
      if (p + 2 * px > b.size()) { *err = "frame " + std::to_string(i) + " pixels run past the end"; return false; }
      for (size_t k = 0; k < px; ++k) f.pixels[k] = GetWord(b, p + 2 * k);
    }
    info.frames.push_back(std::move(f));
  }
  *out = std::move(info);
  return true;
}
