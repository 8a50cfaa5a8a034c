// The Screen record: the current draw target of every blitter and of text.
#include "gfx/screen.h"

ScreenRecord Screen = {nullptr, nullptr, 0, 0};
