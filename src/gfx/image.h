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
// Missing or corrupt files are fatal. Reads no more of the file than its header describes.
uint16_t* LoadImageFile(const char* name, Image* image);
// Size of the ".TGC" twin when above 0, else of the file itself; 0 when neither exists.
uint32_t ImageFileSize(const char* name);
// Largest picture any loader accepts (width x height pixels); larger sizes are corrupt data.
constexpr uint32_t kMaxImagePixels = 1u << 24;

// Result of checking an image file held in memory, before any pixel is decoded.
enum ImageFileStatus : int {
  kImageLoadable = 1,       // decodable as it stands
  kImageOtherDepth = 0,     // a TGA whose pixel depth is neither 16 nor 24: loads as null
  kImageCorrupt = -1,       // reason says what is wrong
  kImageNotUncompressed16 = -2,  // a 16-bit TGA whose image type is not 2
};
struct ImageFileCheck {
  int status;          // an ImageFileStatus
  const char* reason;  // for kImageCorrupt: what is wrong, else null
  int width, height;
};
// Checks a whole TGA (isTgc 0) or TGC (isTgc 1) file of `size` bytes without reading past it.
ImageFileCheck CheckImageBytes(const uint8_t* bytes, size_t size, int isTgc);
// Decodes a file that CheckImageBytes found loadable into a new pixel block (top row first);
// returns the block and fills width and height.
uint16_t* DecodeImageBytes(const uint8_t* bytes, size_t size, int isTgc, int* width, int* height);
// The twin name: `name` cut at its first '.', with `extension` (".TGC", ".S16") appended; at most 250 chars.
void TwinName(const char* name, const char* extension, char* out, size_t capacity);

// Expands a word-run stream of `streamWords` words into out, writing at most outPixels values;
// stops at 0xFFFF, when out is full or at the end of the input. Returns the number of values
// written. The stream may sit at any byte address.
size_t DecodeWordRuns(const uint16_t* stream, size_t streamWords, uint16_t* out, size_t outPixels);
// The same for output positions skip .. skip + outPixels of the stream: the first `skip` values are
// passed over unwritten, the next go to out[0 ..]. Returns the number of values written to out.
size_t DecodeWordRunsFrom(const uint16_t* stream, size_t streamWords, size_t skip, uint16_t* out,
                          size_t outPixels);
// Walks a stream as DecodeWordRuns would for outPixels values without writing; returns 1 when the
// walk ends at a terminator or a full output within streamWords words, 0 when the input runs out first.
// *wordsRead (if given) receives the number of stream words the walk read.
int WordRunStreamFits(const uint16_t* stream, size_t streamWords, size_t outPixels, size_t* wordsRead = nullptr);
