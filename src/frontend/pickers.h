// The deck and location pickers: picture grids over the frozen frame.
#pragma once
#include "gfx/image.h"

// One picture of a picker: the deck's back and alpha mask, or a location backdrop (no mask).
struct PickerEntry { Image preview; Image mask; int number; };
// Filled when a picker opens, emptied (every block freed) when it closes.
extern PickerEntry PickerEntries[20];
extern int PickerCount;

// Empties PickerEntries, then fills it with every deck n = 1..20 whose cardback.tga exists
// (preview) with its cardalfa.tga (mask); a missing mask is fatal in the image loader.
void ScanDecks();
// Empties PickerEntries, then fills it with every location n = 1..10 of the current game whose
// folder (LocationFolder(n)) holds bkdrop.tga; the entry's number is n.
void ScanLocations();
// Modal deck picker over MenuSnapshot: five previews per row at 55 %, the one under the pointer
// lit; a left click on one chooses it, a right click or Escape leaves. Loads the chosen deck
// when it differs from CurrentDeck; frees the entries on leaving.
void DeckPicker();
// The same for locations of the current game: three per row at 12 %; LoadLocation on a change.
void LocationPicker();
