// tavro-pack subcommands that render content through the game's own code: deck-sheet, location-shot.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/games.h"
#include "cards/cards.h"
#include "commands.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"

namespace {

std::vector<uint16_t> Frame(800 * 600, 0);

void Begin() {
  ClearBlockTable();
  InstallGameTable();  // the games' location folders
  Screen = ScreenRecord{Frame.data(), Frame.data(), 800, 600};
  LoadFontLookup();
  const char* fonts[5] = {"data\\fonts\\font1.tga", "data\\fonts\\font2.tga", "data\\fonts\\font3.tga",
                          "data\\fonts\\font4.tga", "data\\fonts\\font5.tga"};
  for (int i = 0; i < 5; ++i)
    if (FileSize(fonts[i])) LoadFont(i, fonts[i]);
}

int WriteFrame(const char* path) {
  std::vector<uint8_t> rgb(Frame.size() * 3);
  for (size_t i = 0; i < Frame.size(); ++i) {
    const uint16_t p = Frame[i];
    rgb[3 * i] = uint8_t(((p >> 10) & 31) * 255 / 31);
    rgb[3 * i + 1] = uint8_t(((p >> 5) & 31) * 255 / 31);
    rgb[3 * i + 2] = uint8_t((p & 31) * 255 / 31);
  }
  if (!WritePngFile(path, 800, 600, rgb.data())) {
    std::fprintf(stderr, "tavro-pack: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

// Half the faces of a deck in three rows, then backs, lifted, flat and shadow-only cards.
int DeckSheet(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: tavro-pack deck-sheet DECK HALF(1|2) OUT.png\n");
    return 2;
  }
  Begin();
  for (auto& p : Frame) p = 0x0200;  // green baize
  LoadDeck(std::atoi(argv[1]));
  const int half = std::atoi(argv[2]) == 2 ? 1 : 0;
  const int w = CardBack.width, h = CardBack.height;
  for (int i = 0; i < 27; ++i) {
    const int c = half * 27 + i;
    DrawCard(c, 8 + w / 2 + (i % 9) * (w + 2), 8 + h / 2 + (i / 9) * (h + 6), 0, 0);
  }
  const int y = 600 - h / 2 - 14;
  const int step = w + 14;
  int x = 10 + w / 2;
  DrawCard(CardFaceDown | 3, x, y, 0, 1);                  // back, resting
  DrawCard(CardFaceDown, x += step, y, 1, 1);              // back, lifted
  DrawCard(half * 27 + 1, x += step, y, 1, 1);             // face, lifted with shadow
  DrawCard(half * 27 + 2, x += step, y, 3, 1);             // lifted higher
  DrawCard(half * 27 + 3, x += step, y, -1, 0);            // flat
  DrawCard(CardFaceDown, x += step, y, -1, 1);             // flat back with shadow
  DrawCard(half * 27 + 4, x += step, y, 1, 12);            // dragged: shadow only
  DrawCard(half * 27 + 4, x, y - 12, 1, 1);
  DrawCard(half * 27 + 5, x += step, y, 0, 8);             // shadow only, resting
  std::printf("deck %d (CurrentDeck %d): card %d x %d\n", std::atoi(argv[1]), CurrentDeck, w, h);
  return WriteFrame(argv[3]);
}

// A location after some frames of its scene: backdrop, objects, instances started by name, logo.
int LocationShot(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: tavro-pack location-shot GAME(0|2) LOCATION FRAMES OUT.png [NAME X Y]...\n");
    return 2;
  }
  Begin();
  GameMode = std::atoi(argv[1]);
  HeadlessAdvance(10000);
  LoadLocation(std::atoi(argv[2]));
  for (int i = 5; i + 2 < argc; i += 3)
    StartInstance(argv[i], std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), AnimLoop, 0, -2, -1);
  const int frames = std::atoi(argv[3]);
  for (int f = 0; f < frames; ++f) {
    HeadlessAdvance(33);
    DrawBackdrop();
    UpdateScene(1);
    DrawLogo();
  }
  int used = 0;
  for (const SceneObject& o : SceneObjects) used += o.kind > 0;
  std::printf("location %d (folder %d): %d slots in use\n", CurrentLocation, LocationFolder(CurrentLocation), used);
  return WriteFrame(argv[4]);
}

const CommandRegistrar kDeckSheet("deck-sheet", "DECK HALF OUT.png", "render half a deck's faces, backs and card poses",
                                  DeckSheet);
const CommandRegistrar kLocationShot("location-shot", "GAME LOCATION FRAMES OUT.png [NAME X Y]...",
                                     "render a location after FRAMES scene updates", LocationShot);

}  // namespace
