// Sprite sets: animation files and their ".S16" twins, packed alpha, frame and alpha-image drawing.
#pragma once
#include <cstdint>
#include "gfx/image.h"

// A sprite set is one memory block: header (frame count, flags), frame offsets, frame records.
constexpr uint32_t kSpriteCompressed = 0x80000000u;
constexpr uint32_t kSpritePaletted = 0x40000000u;

// Loads a set for load kind 0, 2 or 3 into *setOut (a memory block the caller frees).
// A missing file is fatal ("Bad Anim Filename\n%s"); a corrupt one is fatal with its reason.
void LoadAnimation(const char* name, uint8_t** setOut, int kind);
// Frame count of a set (header bits 0 to 29).
int SpriteFrameCount(const uint8_t* set);
// Draws frame `frame` of set centred on (x, y) in draw mode 0, 2 or 3, bounded by ClipRect.
void DrawSpriteFrame(const uint8_t* set, int x, int y, int frame, float scale, int mode);
// A new packed-alpha set made from a plain or compressed set for kind 2 or 3.
uint8_t* ConvertAlphaSprites(const uint8_t* set, int kind);
// A new pixel block in packed-alpha layout of the colour image's size.
uint16_t* PackAlpha(const Image* colour, const Image* alpha);
// Replaces colour's pixels by PackAlpha(colour, alpha) and frees the old block.
void AttachAlpha(Image* colour, const Image* alpha);
void DrawAlphaImage(Image* image, int x, int y);
void DrawAlphaImageScaled(Image* image, int x, int y, int targetWidth, int targetHeight);
extern int AlphaTable[32][32];
