// Locations: the backdrop folder by game, the location script and the fixed location pictures.
#pragma once
#include "gfx/image.h"

extern int CurrentLocation;
extern Image LocationBackdrop;
extern Image LocationLogo, LocationLogoMask;
extern Image LocationMarker, LocationMarkerMask;
extern Image LocationPounder, LocationPounderMask;
extern Image LocationBigPounder, LocationBigPounderMask;

void LoadLocation(int location);
void FreeLocation();
// Main-loop steps: the backdrop opaque at (0, 0); the logo at the right edge when loaded.
void DrawBackdrop();
void DrawLogo();
