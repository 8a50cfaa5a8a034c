// Locations: the backdrop folder by game, the location script and the fixed location pictures.
#pragma once
#include "gfx/image.h"

extern int CurrentLocation;  // the location number (not the folder number) loaded last
extern Image LocationBackdrop;
extern Image LocationLogo, LocationLogoMask;
extern Image LocationMarker, LocationMarkerMask;
extern Image LocationPounder, LocationPounderMask;
extern Image LocationBigPounder, LocationBigPounderMask;

// The folder number of location n for the current game: n + its locationFolderBase (n when
// GameMode names no registered game).
int LocationFolder(int location);
// With the streams paused: frees the current location, then loads location n of the current game
// from "data\bkdrops\back%02d" (location 1 when that folder has no backdrop): its script into the
// scene table, the ambience it names, and the backdrop, optional logo pair, marker, pounder and
// big pounder pairs. Sets CurrentLocation. Missing pictures and sprite sets are fatal.
void LoadLocation(int location);
// Frees the location pictures and every block script objects loaded, and clears all 1024 slots.
void FreeLocation();
// Main-loop steps: the backdrop opaque at (0, 0); the logo blended through its mask at the right
// edge, at the top when the current game's logoPlace says so, else (no current game either) at
// the bottom. Each draws nothing when not loaded.
void DrawBackdrop();
void DrawLogo();
