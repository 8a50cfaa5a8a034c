// Sprite set files for the content tools: plain, word-run compressed and paletted (.S16) sets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "image16.h"

// A set file: frame count header (bit 31 compressed), offsets, frames of width, height, pixels.
std::vector<uint8_t> SpriteSetBytes(const std::vector<Image16>& frames, bool compressed);

// Paletted twin (header bit 30). For alpha kinds every frame carries an alpha plane of 0..31
// (from `alphas`, greyscale, same sizes as `frames`); pass an empty `alphas` for opaque sets.
// Frames with more than 255 colours are quantised. Colours of fully transparent pixels do not
// count. `quantised` (optional) reports how many frames needed quantising.
std::vector<uint8_t> S16Bytes(const std::vector<Image16>& frames, const std::vector<Image16>& alphas,
                              int* quantised = nullptr);

// The frames an alpha set shows for load kind 2 (colour, alpha pairs) or 3 (one colour frame,
// then alpha frames): splits `frames` into the colour and alpha lists that S16Bytes takes.
void SplitAlphaFrames(const std::vector<Image16>& frames, int kind, std::vector<Image16>* colours,
                      std::vector<Image16>* alphas);

// Reduces a picture to at most `maxColours` distinct values (median cut in RGB555 space,
// deterministic); pixels whose `weight` is 0 are ignored and set to the first colour.
Image16 QuantiseColours(const Image16& img, const std::vector<uint8_t>* weight, int maxColours);

// A parsed set: flags and frames (plain pixels; paletted frames expanded, alpha planes kept).
struct SpriteSetInfo {
  uint32_t header = 0;
  bool compressed = false, paletted = false, hasAlpha = false;
  std::vector<Image16> frames;
  std::vector<std::vector<uint8_t>> alphaPlanes;  // paletted sets with alpha planes only
  std::vector<int> colourCounts;                  // paletted sets only
};
// Parses a set or S16 twin with bounds checks. `alphaPlanes`: -1 guess from the sizes, 0 no,
// 1 yes. Returns false with a reason on malformed data.
bool ParseSpriteSet(const std::vector<uint8_t>& bytes, int alphaPlanes, SpriteSetInfo* out, std::string* err);
