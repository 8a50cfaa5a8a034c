// Menu images: the panel, button, name-entry and picker pictures loaded once at start-up.
#pragma once
#include "gfx/image.h"

enum MenuImageId {
  MenuMain, MenuSolOver, MenuTavro, MenuTavroOver, MenuSol, MenuExit, MenuExitOver,
  MenuTextCursor, MenuTextCursorMask, MenuTopTen, MenuDecks, MenuLocs,
  MenuDealButton, MenuDealButtonMask, MenuPlayButton, MenuPlayButtonMask, kMenuImageCount
};
extern Image MenuImages[kMenuImageCount];
// The track list's own panel picture, "data\menu\tracks.tga" (title, eight row bars, the way
// back); no pixels until the list first opens, or when the content has none (the list is then
// drawn over the panel's).
extern Image TrackListBackground;

// Loads the sixteen "data\menu" images in MenuImageId order, freeing what each record held;
// a missing image is fatal.
void LoadMenuImages();
// Loads the track list's picture when it is not loaded yet and the content has one.
void LoadTrackListBackground();
// Frees every menu image, the track list's picture included, and clears its pixel pointer.
void FreeMenuImages();
