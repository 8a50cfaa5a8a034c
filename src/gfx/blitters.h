// Blitters: opaque, keyed, blended, shaded and scaled image drawing into the Screen; clip rectangle.
#pragma once
#include "gfx/image.h"

struct ClipRectangle { int32_t left, top, right, bottom; };
extern ClipRectangle ClipRect;

// The part of a w x h rectangle at (x, y) that lies inside ClipRect and the Screen: destination
// start (dx, dy), counts, and how far its first pixel lies from (x, y). False when nothing is inside.
struct ClippedArea { int dx, dy, cols, rows, skipX, skipY; };
bool ClipToClipRect(int x, int y, int w, int h, ClippedArea* out);

// All image blitters draw into Screen.blitTarget with the image's top-left at (x, y), clipped to the
// Screen (not ClipRect). Those taking a non-const image record x and y (before clipping) in its
// lastX and lastY, even when nothing is visible. Scaled forms sample nearest neighbours with 8.8
// fixed-point steps (image size x 256 / target size); a target size of 0 or less draws nothing.

// Opaque copy.
void DrawImage(Image* image, int x, int y);
// Copy skipping pixels equal to the image's keyColour (all 16 bits compared).
void DrawImageKeyed(Image* image, int x, int y);
// Per-channel alpha through the mask's channels in 32nds (mask 0: nothing, 0x7FFE and above: the
// source); without a mask a 50 % average where black and key pixels stay transparent. A mask of
// another size limits the drawing to the overlap of both.
void DrawImageBlended(Image* image, const Image* mask, int x, int y);
struct MaskRuns;
// DrawImageBlended through the runs found for `mask` (BuildMaskRuns): opaque runs copied,
// transparent stretches skipped, only the rest blended; the same pixels. With `cover`, the pixels that
// a later opaque copy will overwrite are left out: the longest opaque runs of `cover` placed at
// (coverDx, coverDy) from the image's top-left (an image drawn next through the mask of those
// runs, unclipped but by the screen). Runs that do not fit the mask (MaskRunsFit) fall back
// to DrawImageBlended, which draws everything.
void DrawImageBlendedRuns(Image* image, const Image* mask, const MaskRuns& runs, int x, int y,
                          const MaskRuns* cover = nullptr, int coverDx = 0, int coverDy = 0);
// An image drawn later through a mask with opaque copies: the longest opaque run of each of
// the mask's rows (`runs`) placed with the mask's top-left at Screen (x, y).
struct MaskCover {
  const MaskRuns* runs;
  int x, y;
};
// Adds delta to each channel (limited to 0..31) of the Screen pixels under the image's non-key
// pixels. The pixels under the `count` covers are left out (a later copy overwrites them).
void ShadeThroughImage(const Image* image, int x, int y, int delta, const MaskCover* covers = nullptr,
                       int count = 0);
// The same with the image stretched to the target size; at the image's own size exactly the unscaled form.
void ShadeThroughImageScaled(const Image* image, int x, int y, int targetWidth, int targetHeight, int delta,
                             const MaskCover* covers = nullptr, int count = 0);
// Opaque copy stretched to the target size.
void DrawImageScaled(Image* image, int x, int y, int targetWidth, int targetHeight);
// DrawImageBlended stretched to the target size (the mask sampled at the same positions).
void DrawImageBlendedScaled(Image* image, const Image* mask, int x, int y, int targetWidth, int targetHeight);
// ClipRect = (x, y) to (x + width, y + height), right and bottom limited to the Screen size, left and
// top to 0.
void SetClipRect(int x, int y, int width, int height);
// Keeps the Screen's targets and size in the one saved slot (not a stack).
void SaveDrawTarget();
// Puts the saved targets and size back into the Screen.
void RestoreDrawTarget();
