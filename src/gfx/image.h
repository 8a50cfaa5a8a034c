// Images: the Image record, TGA / TGC loading and the word-run stream decoder.
#pragma once
#include <cstddef>
#include <cstdint>

struct Image {
  uint16_t* pixels;   // width * height RGB555 values, top row first (a memory block)
  int32_t width;
  int32_t height;
  uint16_t keyColour; // the top-left pixel at load time
  int32_t lastX;      // where a recording blitter last drew it
  int32_t lastY;
};

// Loads `name` (its ".TGC" twin first) and returns the new pixel block, or null for a depth
// other than 16 or 24. Fills image (if not null) only on success; never frees what it held.
// Missing or corrupt files are fatal.
uint16_t* LoadImageFile(const char* name, Image* image);
// Size of the ".TGC" twin when above 0, else of the file itself; 0 when neither exists.
uint32_t ImageFileSize(const char* name);
// Expands a word-run stream of `streamWords` words into out, writing at most outPixels values;
// stops at 0xFFFF or the end of the input. Returns the number of values written.
size_t DecodeWordRuns(const uint16_t* stream, size_t streamWords, uint16_t* out, size_t outPixels);
