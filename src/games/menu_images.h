// Menu images: the panel, button, name-entry and picker pictures loaded once at start-up.
#pragma once
#include "gfx/image.h"

enum MenuImageId {
  MenuMain, MenuSolOver, MenuTavro, MenuTavroOver, MenuSol, MenuExit, MenuExitOver,
  MenuTextCursor, MenuTextCursorMask, MenuTopTen, MenuDecks, MenuLocs,
  MenuDealButton, MenuDealButtonMask, MenuPlayButton, MenuPlayButtonMask, kMenuImageCount
};
extern Image MenuImages[kMenuImageCount];

// Loads the sixteen "data\menu" images in MenuImageId order, freeing what each record held;
// a missing image is fatal.
void LoadMenuImages();
// Frees every menu image and clears its pixel pointer.
void FreeMenuImages();
