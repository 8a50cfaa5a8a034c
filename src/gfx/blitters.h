// Blitters: opaque, keyed, blended, shaded and scaled image drawing into the Screen; clip rectangle.
#pragma once
#include "gfx/image.h"

struct ClipRectangle { int32_t left, top, right, bottom; };
extern ClipRectangle ClipRect;

// The part of a w x h rectangle at (x, y) that lies inside ClipRect and the Screen: destination
// start (dx, dy), counts, and how far its first pixel lies from (x, y). False when nothing is inside.
struct ClippedArea { int dx, dy, cols, rows, skipX, skipY; };
bool ClipToClipRect(int x, int y, int w, int h, ClippedArea* out);

void DrawImage(Image* image, int x, int y);
void DrawImageKeyed(Image* image, int x, int y);
void DrawImageBlended(Image* image, const Image* mask, int x, int y);
void ShadeThroughImage(const Image* image, int x, int y, int delta);
void ShadeThroughImageScaled(const Image* image, int x, int y, int targetWidth, int targetHeight, int delta);
void DrawImageScaled(Image* image, int x, int y, int targetWidth, int targetHeight);
void DrawImageBlendedScaled(Image* image, const Image* mask, int x, int y, int targetWidth, int targetHeight);
void SetClipRect(int x, int y, int width, int height);
void SaveDrawTarget();
void RestoreDrawTarget();
