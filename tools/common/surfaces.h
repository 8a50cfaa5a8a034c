// Cairo surfaces to 16-bit RGB555 pictures for tavro-mkdata: composited, keyed, alpha masks, straight colour.
#pragma once
#include <cstdint>

#include "image16.h"

struct _cairo_surface;

// Colour of an ARGB32 cairo surface composited over the opaque colour `under` (8-bit r, g, b).
Image16 SurfaceColour(_cairo_surface* s, int underR = 0, int underG = 0, int underB = 0);
// Colour of a surface where alpha is 0 replaced by `key`, other pixels un-premultiplied.
Image16 SurfaceColourKeyed(_cairo_surface* s, uint16_t key, int underR, int underG, int underB,
                           int minAlpha = 1);
// Alpha channel of a surface as a greyscale RGB555 mask (black transparent, white opaque).
Image16 SurfaceAlpha(_cairo_surface* s);
// The same with a 4 x 4 ordered dither, so soft glows show no rings at five bits.
Image16 SurfaceAlphaDithered(_cairo_surface* s);
// Colour with each pixel un-premultiplied; pixels whose alpha rounds to 0 at five bits become
// black, so the top-left key of a picture with transparent corners is black.
Image16 SurfaceStraightColour(_cairo_surface* s);
