// Sprite sets: animation files and their ".S16" twins, packed alpha, frame and alpha-image drawing.
#pragma once
#include <cstdint>
#include "gfx/image.h"

// A sprite set is one memory block: header (frame count, flags), frame offsets, frame records.
constexpr uint32_t kSpriteCompressed = 0x80000000u;
constexpr uint32_t kSpritePaletted = 0x40000000u;
// A compressed frame is decoded at each draw: it may be no larger than the screen it is shown on.
constexpr int kMaxCompressedFrameWidth = 800;
constexpr int kMaxCompressedFrameHeight = 600;

// Checks a sprite-set file held in memory for use with load kind 0, 2 or 3 (or as the ".S16" twin
// when twin is 1) as LoadAnimation reads it: the bytes its header, offsets and frame records describe
// (what follows them is never read), at most 256 MiB. Checked without reading past them: header flags,
// frame count, offsets, frame sizes, frame data length, palettes, indices, alpha planes, compressed
// frames of at most kMaxCompressedFrameWidth x kMaxCompressedFrameHeight whose streams end within
// two words a pixel and a terminator, and for alpha kinds at least two frames and equal sizes within
// each converted pair. A frame record that several offsets name is checked once; distinct frames whose
// data overlap so far that their checks would read more bytes than the set holds are refused, so the
// work is linear in the file. A file it accepts loads; one it refuses ends LoadAnimation with the same
// reason. Returns 1 when usable, else 0 with *reason (if given) saying what is wrong; *bytesChecked
// (if given) receives the bytes of frame data the checks read, at most `size`.
int ValidateSpriteSet(const uint8_t* bytes, size_t size, int kind, int twin, const char** reason,
                      uint64_t* bytesChecked = nullptr);
// Loads a set for load kind 0, 2 or 3 into *setOut (a memory block the caller frees), reading no more
// of the file than its header, offsets and frame records describe. A missing file is fatal ("Bad Anim Filename\n%s"); a corrupt one is fatal with its reason.
void LoadAnimation(const char* name, uint8_t** setOut, int kind);
// Frame count of a set (header bits 0 to 29).
int SpriteFrameCount(const uint8_t* set);
// Draws frame `frame` (wrapped by the frame count) of set centred on (x, y) at scale in draw mode 0, 2
// or 3, bounded by ClipRect (within the Screen). The set comes from LoadAnimation, ConvertAlphaSprites
// or passed ValidateSpriteSet; mode 2 or 3 expects packed-alpha frames or paletted frames with alpha.
void DrawSpriteFrame(const uint8_t* set, int x, int y, int frame, float scale, int mode);
// A new packed-alpha set made from a plain or compressed set for kind 2 (colour, alpha pairs) or 3
// (frame 0's colours with each later frame's alpha); the source is left as it was.
uint8_t* ConvertAlphaSprites(const uint8_t* set, int kind);
// A new pixel block in packed-alpha layout of the colour image's size: alpha = (r + g + b) / 3 of the
// alpha image's pixel, bit 4 in the colour's bit 15, the low nibble in the plane after the colours.
// Pixels outside a smaller alpha image get alpha 0.
uint16_t* PackAlpha(const Image* colour, const Image* alpha);
// Replaces colour's pixels by PackAlpha(colour, alpha) and frees the old block.
void AttachAlpha(Image* colour, const Image* alpha);
// Draws a packed-alpha image with its top-left at (x, y), bounded by ClipRect; records lastX, lastY.
void DrawAlphaImage(Image* image, int x, int y);
// The same stretched to targetWidth x targetHeight (8.8 fixed-point steps); records lastX, lastY.
void DrawAlphaImageScaled(Image* image, int x, int y, int targetWidth, int targetHeight);
// T[a][c] = (a * c) / 31; filled by EnsureAlphaTable, which every alpha draw calls first.
extern int AlphaTable[32][32];
void EnsureAlphaTable();
// Packed-alpha drawing of a w x h block at `colour` (any byte address; the nibble plane follows the
// w x h colours) with top-left (x0, y0) stretched to sw x sh, bounded by ClipRect within the Screen.
void DrawPackedAlpha(const uint8_t* colour, int w, int h, int x0, int y0, int sw, int sh);
// Size in bytes of a packed-alpha block of `pixels` pixels.
inline uint32_t PackedAlphaBytes(uint32_t pixels) { return 2 * pixels + (pixels + 1) / 2; }
