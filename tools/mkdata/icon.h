// The program's icon art (a fan of cards on a felt tile), drawn into any cairo context.
#pragma once
#include <cairo.h>

// The sizes, in pixels, of the square PNG icons the "icon" generator writes as icons/tavro<N>.png.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Draws the icon into `cr` over the square (0, 0)-(size, size) of its current user space, on a
// transparent ground. `size` picks the detail: below 128 the rim is heavier and the corner
// indices are left out, so small icons stay legible. Leaves the context's state as it found it.
void DrawIconArt(cairo_t* cr, int size);

// Draws the icon's fan of three aces (spade, heart, diamond) in the icon's 256-unit box of the
// current user space, without the tile; `corners` adds the corner indices. Leaves the state as
// it found it.
void DrawCardFan(cairo_t* cr, bool corners);
