// tavro-pack subcommands that render content through the game's own code: deck-sheet, location-shot.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/games.h"
#include "cards/cards.h"
#include "commands.h"
#include "gfx/blitters.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "shell/game_table.h"

namespace {

// Renders decks and locations with the game's own drawing code into one 800 x 600 buffer of 16-bit
// pixels and saves it as a PNG. Both subcommands check their arguments first, then call Begin,
// load, draw and finish with WriteFrame. Screen points into this vector, so it must keep its size
// while drawing goes on. Data paths are relative, so the program has to run in the folder that
// holds data/.
std::vector<uint16_t> Frame(800 * 600, 0);

void Begin() {
  ClearBlockTable();
  InstallGameTable();  // the games' location folders
  // Both pointers name the same buffer, so whatever the game draws through either ends up in the
  // pixels WriteFrame reads. This must come before the first drawing call.
  Screen = ScreenRecord{Frame.data(), Frame.data(), 800, 600};
  LoadFontLookup();
  const char* fonts[5] = {"data\\fonts\\font1.tga", "data\\fonts\\font2.tga", "data\\fonts\\font3.tga",
                          "data\\fonts\\font4.tga", "data\\fonts\\font5.tga"};
  // A font file that is absent is skipped, and the others keep their slot numbers.
  for (int i = 0; i < 5; ++i)
    if (FileSize(fonts[i])) LoadFont(i, fonts[i]);
}

int WriteFrame(const char* path) {
  std::vector<uint8_t> rgb(Frame.size() * 3);
  // Widens each 5-bit field to 8 bits, rounding down: 31 becomes 255 and 16 becomes 131. The top
  // bit is ignored.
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

using SizeFn = uint32_t (*)(const char* name);

// True when `format` (one %02d) names for n a file the program finds: `size` (FileSize, or
// ImageFileSize for a picture or its twin) is not 0.
bool IsPresent(const char* format, long n, SizeFn size) {
  char path[96];
  std::snprintf(path, sizeof path, format, int(n));
  return size(path) > 0;
}

// The numbers n from lo to hi that IsPresent finds, as "1 to 4" or "1, 3 and 5"; "none" when
// there is none. Counted from `base`: the folder number n names location n - base.
std::string Present(const char* format, int lo, int hi, SizeFn size, int base = 0) {
  std::vector<int> found;
  for (int n = lo; n <= hi; ++n)
    if (IsPresent(format, n, size)) found.push_back(n - base);
  if (found.empty()) return "none";
  // Two neighbours are not a run: 1 and 2 print as "1 and 2", while 1, 2, 3 print as "1 to 3" and
  // 1, 2, 4 as "1, 2 and 4".
  bool run = found.size() > 2;
  for (size_t i = 1; i < found.size(); ++i) run = run && found[i] == found[i - 1] + 1;
  if (run) return std::to_string(found.front()) + " to " + std::to_string(found.back());
  std::string list;
  for (size_t i = 0; i < found.size(); ++i)
    list += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ") + std::to_string(found[i]);
  return list;
}

constexpr const char* kDeckScript = "data\\decks\\deck%02d\\deck.txt";
constexpr const char* kBackdrop = "data\\bkdrops\\back%02d\\bkdrop.tga";
constexpr long kMaxFrames = 100000;  // 55 minutes of scene

// Half the faces of a deck in three rows, then backs, lifted, flat and shadow-only cards.
int DeckSheet(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "tavro-pack deck-sheet: usage: tavro-pack deck-sheet DECK 1|2 OUT.png\n");
    return kBadInput;
  }
  long deck = 0, whichHalf = 0;
  // The test of the script file keeps LoadDeck from being called for a deck that is not there, and
  // the refusal lists the decks that are.
  if (!ParseWhole(argv[1], 1, 99, &deck) || !IsPresent(kDeckScript, deck, FileSize))
    return BadArgument("deck-sheet", "DECK", argv[1],
                       "a deck number, 1 to 99 (data/decks/deckNN); here " + Present(kDeckScript, 1, 99, FileSize));
  if (!ParseWhole(argv[2], 1, 2, &whichHalf)) return BadArgument("deck-sheet", "HALF", argv[2], "1 or 2");
  Begin();
  // Only the green field is set, to 16, which WriteFrame turns into RGB 0, 131, 0.
  for (auto& p : Frame) p = 0x0200;  // green baize
  LoadDeck(int(deck));
  const int half = whichHalf == 2 ? 1 : 0;
  // The sizes are read after LoadDeck, and every position below is worked out from them.
  const int w = CardBack.width, h = CardBack.height;
  // Nine cards to a row. For half 2, i = 10 is card 37 in the second column of the second row;
  // half 1 covers cards 0 to 26 and half 2 cards 27 to 53.
  for (int i = 0; i < 27; ++i) {
    const int c = half * 27 + i;
    DrawCard(c, 8 + w / 2 + (i % 9) * (w + 2), 8 + h / 2 + (i / 9) * (h + 6), 0, 0);
  }
  // Positions are card centres, so the lower edge of this row lies about 14 pixels above the
  // bottom of the frame.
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
  // x is not advanced here: the card goes over the shadow just drawn, 12 pixels higher, as a
  // dragged card looks.
  DrawCard(half * 27 + 4, x, y - 12, 1, 1);
  DrawCard(half * 27 + 5, x += step, y, 0, 8);             // shadow only, resting
  std::printf("deck %ld (CurrentDeck %d): card %d x %d\n", deck, CurrentDeck, w, h);
  return WriteFrame(argv[3]);
}

// A location after some frames of its scene: backdrop, objects, instances started by name, logo.
int LocationShot(int argc, char** argv) {
  // Animations come in threes after OUT.png, so argc is 5, 8, 11 and so on.
  if (argc < 5 || (argc - 5) % 3 != 0) {
    std::fprintf(stderr, "tavro-pack location-shot: usage: tavro-pack location-shot GAME LOCATION FRAMES OUT.png "
                         "[NAME X Y]...\n");
    return kBadInput;
  }
  long game = 0, location = 0, frames = 0;
  // FindGame is needed before Begin to check the arguments, so the table is installed here too;
  // Begin installs it again after clearing the blocks.
  InstallGameTable();
  // Text that is not a number and a number without a game both end as a null record and share one
  // refusal.
  const GameRecord* record = ParseWhole(argv[1], 0, 255, &game) ? FindGame(int(game)) : nullptr;
  if (!record) return BadArgument("location-shot", "GAME", argv[1], "0 (Solitaire) or 2 (Tavro)");
  // A game's locations 1 to 10 lie in its folders base + 1 to base + 10, as the picker finds them.
  const int base = record->locationFolderBase;
  char folders[64];
  std::snprintf(folders, sizeof folders, "data/bkdrops/back%02d to back%02d", base + 1, base + 10);
  // For game 2, whose folders start at back21, the base is 20: location 3 is looked up as back23.
  // The list in the refusal subtracts the base again.
  if (!ParseWhole(argv[2], 1, 10, &location) || !IsPresent(kBackdrop, location + base, ImageFileSize))
    return BadArgument("location-shot", "LOCATION", argv[2],
                       "a location of game " + std::to_string(game) + ", 1 to 10 (" + folders + "); here " +
                           Present(kBackdrop, base + 1, base + 10, ImageFileSize, base));
  if (!ParseWhole(argv[3], 0, kMaxFrames, &frames))
    return BadArgument("location-shot", "FRAMES", argv[3], "a whole number from 0 to " + std::to_string(kMaxFrames));
  // All coordinates are checked before anything is loaded, which is why plain atoi is enough where
  // the animations are started.
  for (int i = 5; i < argc; i += 3) {
    long v = 0;
    if (!ParseWhole(argv[i + 1], 0, 799, &v)) return BadArgument("location-shot", "X", argv[i + 1], "0 to 799");
    if (!ParseWhole(argv[i + 2], 0, 599, &v)) return BadArgument("location-shot", "Y", argv[i + 2], "0 to 599");
  }
  Begin();
  // Set before LoadLocation, which is given the location's number but not the game it belongs to.
  GameMode = int(game);
  HeadlessAdvance(10000);
  LoadLocation(int(location));
  // The animations start before the first update, so they run for all FRAMES frames.
  for (int i = 5; i < argc; i += 3)
    if (!StartInstance(argv[i], std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), AnimLoop, 0, -2, -1)) {
      std::string names;
      // Gathers the names to offer in the refusal from the loaded scene, passing over objects of
      // other kinds and those without a name.
      for (const SceneObject& o : SceneObjects)
        if (o.kind >= 2 && o.kind <= 4 && o.templateSlot == 0 && o.name[0])
          names += (names.empty() ? "" : ", ") + std::string(o.name);
      return BadArgument("location-shot", "NAME", argv[i],
                         "an animation of this location (the case counts): " + (names.empty() ? "none" : names));
    }
  // One pass is one game frame: the clock moves first, the backdrop covers the previous frame, and
  // the scene and then the logo go on top. 30 frames make 990 ms; with 0 the loop draws nothing.
  for (long f = 0; f < frames; ++f) {
    HeadlessAdvance(33);
    DrawBackdrop();
    UpdateScene(1);
    DrawLogo();
  }
  int used = 0;
  // The comparison adds 1 for a slot in use and 0 for a free one.
  for (const SceneObject& o : SceneObjects) used += o.kind > 0;
  std::printf("location %d (folder %d): %d slots in use\n", CurrentLocation, LocationFolder(CurrentLocation), used);
  return WriteFrame(argv[4]);
}

// The limits quoted in these help texts are enforced by the ParseWhole calls above, so change both
// together.
const CommandRegistrar kDeckSheet("deck-sheet", "DECK 1|2 OUT.png",
                                  "render half 1 or 2 of deck DECK's faces (DECK 1 to 99: data/decks/deckNN), its backs "
                                  "and card poses; run in a folder holding data/",
                                  DeckSheet);
const CommandRegistrar kLocationShot("location-shot", "GAME LOCATION FRAMES OUT.png [NAME X Y]...",
                                     "render location LOCATION (1 to 10) of game GAME (0 Solitaire: data/bkdrops/back01 "
                                     "to back10, 2 Tavro: back21 to back30) after FRAMES (0 to 100000) scene updates of 33 ms, each animation "
                                     "NAME started at X (0 to 799), Y (0 to 599)",
                                     LocationShot);

}  // namespace
