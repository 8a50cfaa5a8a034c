// Locations: the backdrop folder by game, loading and freeing a location, backdrop and logo drawing.
#include "scene/location.h"
#include <cstdio>
#include "gfx/blitters.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "scene/location_script.h"
#include "scene/scene_objects.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "shell/game_table.h"
#include "sound/channels.h"

// Keeps the pictures of one location at a time. LoadLocation empties pictures, script blocks and
// scene slots through FreeLocation, settles the folder, runs its script and then fills the
// pictures. The drawing functions only read the result, taking null pixels to mean not loaded.
int CurrentLocation = 0;
Image LocationBackdrop = {};
Image LocationLogo = {}, LocationLogoMask = {};
Image LocationMarker = {}, LocationMarkerMask = {};
Image LocationPounder = {}, LocationPounderMask = {};
Image LocationBigPounder = {}, LocationBigPounderMask = {};

namespace {

// FreeLocation walks this list, so a picture left out of it would be neither freed nor reset
// between locations.
Image* const kLocationPictures[] = {
    &LocationBackdrop, &LocationLogo,    &LocationLogoMask,    &LocationMarker,         &LocationMarkerMask,
    &LocationPounder,  &LocationPounderMask, &LocationBigPounder, &LocationBigPounderMask,
};

void FolderPath(char* out, size_t size, int folder, const char* file) {
  std::snprintf(out, size, "data\\bkdrops\\back%02d\\%s", folder, file);
}

void LoadFolderPicture(int folder, const char* file, Image* image) {
  char path[96];
  FolderPath(path, sizeof path, folder, file);
  LoadImageFile(path, image);
}

}  // namespace

// With a locationFolderBase of 20, location 3 gives folder 23.
int LocationFolder(int location) {
  const GameRecord* game = CurrentGame();
  return location + (game ? game->locationFolderBase : 0);
}

void FreeLocation() {
  for (Image* image : kLocationPictures) {
    FreeBlock(&image->pixels);
    *image = Image{};
  }
  FreeLocationScriptBlocks();
  for (int slot = 0; slot < kSceneSlots; ++slot) {
    // The blocks were freed above; instances only pointed at their template's.
    SceneObjects[slot].graphic = Image{};
    SceneObjects[slot].mask = Image{};
    // This call preserves graphic and mask, so both are emptied first; otherwise the slot would
    // keep pointers to freed blocks. The old x and y stay.
    ClearSceneObject(slot);
  }
}

void LoadLocation(int location) {
  PauseStreams();
  // Must come before the script is read, since it clears the slots the script fills.
  FreeLocation();
  char path[96];
  FolderPath(path, sizeof path, LocationFolder(location), "bkdrop.tga");
  // The fallback replaces the location number, so the folder is worked out again below: with base
  // 20, a missing back23 leads to back21.
  if (ImageFileSize(path) == 0) location = 1;
  CurrentLocation = location;
  const int folder = LocationFolder(location);

  FolderPath(path, sizeof path, folder, "backdrop.txt");
  if (FileSize(path) != 0) ReadLocationScript(path);

  LoadFolderPicture(folder, "bkdrop.tga", &LocationBackdrop);
  // The logo lies outside the numbered folders, so every location shares it.
  if (ImageFileSize("data\\bkdrops\\logo.tga") > 0) {
    LoadImageFile("data\\bkdrops\\logo.tga", &LocationLogo);
    LoadImageFile("data\\bkdrops\\logoa.tga", &LocationLogoMask);
  }
  LoadFolderPicture(folder, "marker.tga", &LocationMarker);
  LoadFolderPicture(folder, "markera.tga", &LocationMarkerMask);
  LoadFolderPicture(folder, "pounder.tga", &LocationPounder);
  LoadFolderPicture(folder, "poundera.tga", &LocationPounderMask);
  LoadFolderPicture(folder, "bpoundr.tga", &LocationBigPounder);
  LoadFolderPicture(folder, "bpoundra.tga", &LocationBigPounderMask);
  ResumeStreams();
}

void DrawBackdrop() {
  if (LocationBackdrop.pixels) DrawImage(&LocationBackdrop, 0, 0);
}

void DrawLogo() {
  if (!LocationLogo.pixels || !LocationLogoMask.pixels) return;
  // Flush right: a 120-wide logo on an 800-wide screen starts at 680.
  const int x = Screen.width - LocationLogo.width;
  const GameRecord* game = CurrentGame();
  const bool top = game && game->logoPlace == LogoPlace::TopRight;
  const int y = top ? 0 : Screen.height - LocationLogo.height;
  DrawImageBlended(&LocationLogo, &LocationLogoMask, x, y);
}
