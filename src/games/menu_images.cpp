// Menu images: loads the panel, button, name-entry and picker pictures in their fixed order.
#include "games/menu_images.h"

#include "shell/blocks.h"

// Static storage starts with null pixels, so the first LoadMenuImages has nothing to free and
// later calls reuse the same records.
Image MenuImages[kMenuImageCount] = {};
Image TrackListBackground = {};

namespace {

// Indexed by MenuImageId, so both lists must keep one order: entry 9, topten.tga, is MenuTopTen.
constexpr const char* kMenuImageFiles[kMenuImageCount] = {
  "data\\menu\\mainmenu.tga", "data\\menu\\solply.tga",   "data\\menu\\tavro.tga",
  "data\\menu\\tavroply.tga", "data\\menu\\sol.tga",      "data\\menu\\exit.tga",
  "data\\menu\\exitover.tga", "data\\menu\\tcursor.tga",  "data\\menu\\tcursora.tga",
  "data\\menu\\topten.tga",   "data\\menu\\decks.tga",    "data\\menu\\locs.tga",
  "data\\menu\\dealbut.tga",  "data\\menu\\dealbuta.tga", "data\\menu\\playbut.tga",
  "data\\menu\\playbuta.tga",
};

}  // namespace

void LoadMenuImages() {
  for (int i = 0; i < kMenuImageCount; ++i) {
    FreeBlock(&MenuImages[i].pixels);
    LoadImageFile(kMenuImageFiles[i], &MenuImages[i]);
  }
  FreeBlock(&TrackListBackground.pixels);  // loaded again when the list next opens
}

void LoadTrackListBackground() {
  // The pixel pointer doubles as the loaded flag; LoadMenuImages clears it so the next opening
  // reads the file again.
  if (TrackListBackground.pixels) return;
  TrackListBackground = Image{};
  const char* tracks = "data\\menu\\tracks.tga";
  // This picture is optional, and loading a missing image is fatal, so the size is asked first.
  if (ImageFileSize(tracks) != 0) LoadImageFile(tracks, &TrackListBackground);
}

void FreeMenuImages() {
  for (Image& image : MenuImages) FreeBlock(&image.pixels);
  FreeBlock(&TrackListBackground.pixels);
}
