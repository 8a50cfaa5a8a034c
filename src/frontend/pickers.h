// The deck and location pickers: picture grids over the frozen frame.
#pragma once
#include "gfx/image.h"

struct PickerEntry { Image preview; Image mask; int number; };
extern PickerEntry PickerEntries[20];
extern int PickerCount;

void DeckPicker();
void LocationPicker();
