// Tiny locations written by code into a temporary data folder: pictures, sprite sets, scripts.
#include "location_fixture.h"
#include <cstdio>
#include <vector>
#include "app/games.h"
#include "scene/location.h"
#include "shell/app.h"

// Pads the folder to two digits, so folder 21 and "coin.spr" give data\bkdrops\back21\coin.spr.
// That prefix takes 20 of the 63 usable characters, and snprintf cuts a longer result instead of
// overrunning.
std::string LocationFile(int folder, const char* file) {
  char path[64];
  std::snprintf(path, sizeof path, "data\\bkdrops\\back%02d\\%s", folder, file);
  return path;
}

void LocationTest::SetUp() {
  TempDataTest::SetUp();
  FreeLocation();  // whatever an earlier test in this process loaded
  InstallGameTable();  // each game's folder numbering
  // In this mode LoadLocation(1) reads folder 21, which is where the scene tests put their files.
  GameMode = 2;
}

void LocationTest::TearDown() {
  FreeLocation();
  TempDataTest::TearDown();
}

void LocationTest::Picture(const std::string& name, int w, int h, uint16_t colour) {
  WriteFixtureFile(Root(), name, MakeTga16(w, h, std::vector<uint16_t>(size_t(w) * h, colour)));
}

void LocationTest::Folder(int folder, uint16_t backdrop) {
  Picture(LocationFile(folder, "bkdrop.tga"), 8, 8, backdrop);
  for (const char* f : {"marker.tga", "markera.tga", "pounder.tga", "poundera.tga", "bpoundr.tga", "bpoundra.tga"})
    Picture(LocationFile(folder, f), 4, 4, 0x7FFF);
}

void LocationTest::Script(int folder, const std::string& text) {
  WriteFixtureFile(Root(), LocationFile(folder, "backdrop.txt"), Bytes(text.begin(), text.end()));
}

void LocationTest::Sprites(const std::string& name, int frames) {
  std::vector<FixtureFrame> set;
  // Frames run from 0x0421 for k = 0 to 0x2108 for k = 7, so each differs from its neighbours and
  // from a screen cleared to 0.
  for (int k = 0; k < frames; ++k) set.push_back(SolidFrame(4, 4, FrameColour(k), FrameColour(k)));
  WriteFixtureFile(Root(), name, MakeSpriteSet(set));
}
