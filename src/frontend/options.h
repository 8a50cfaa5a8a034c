// The options overlay: the snapshot, the game panels, row buttons, sound rows and the cursor chooser.
#pragma once
#include "gfx/image.h"

struct PanelOriginRecord { int x, y; };
extern PanelOriginRecord PanelOrigin;
extern Image MenuSnapshot;
extern int DeckPickerRequested, LocationPickerRequested;

int OptionsOverlay();
int SolitairePanel();
int TavroPanel();
int ChooseMusicTrack();
int RowButtonHover(int row, int x, int width);
int RowButtonClicked(int row, int x, int width);
void RowLabel(const char* text, int row, int x);
void ChooseCursorSet(int x, int y, int width, int height);
