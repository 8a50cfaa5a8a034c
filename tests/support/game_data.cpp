// Game data made by code: the minimal data folder of both games and the headless table start.
#include "support/game_data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/games.h"
#include "cards/cards.h"
#include "cards/random.h"
#include "display/cursors.h"
#include "display/display.h"
#include "games/high_scores.h"
#include "games/menu_images.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/game_table.h"
#include "shell/input.h"
#include "shell/key_focus.h"
#include "shell/speech.h"

namespace fs = std::filesystem;

namespace {

// Each channel must be 0 to 31: nothing is masked, so a larger value would spill into its
// neighbour. Rgb(31, 0, 31) gives 0x7C1F.
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

std::vector<uint16_t> Solid(int w, int h, uint16_t colour) {
  return std::vector<uint16_t>(static_cast<size_t>(w) * h, colour);
}

// A block font: 94 glyph boxes of w x h in one row, box colour magenta, a white bar inside each
// box whose height follows the glyph number so that texts are not uniform; baseline marker at
// `baseline` rows below the box top.
void WriteBlockFont(const std::string& path, int w, int h, int baseline) {
  const int glyphs = 94;
  // Column 0 is background, column 1 holds the baseline marker and the boxes start at column 2,
  // each followed by one background column. With w = 6 that is 2 + 94 * 7 + 1 = 661 columns, and
  // glyph 1 starts at column 9.
  const int width = 2 + glyphs * (w + 1) + 1;
  const int height = h + 2;
  const uint16_t bg = 0, box = Rgb(31, 0, 31), ink = Rgb(31, 31, 31);
  std::vector<uint16_t> px = Solid(width, height, bg);
  for (int g = 0; g < glyphs; ++g) {
    const int x0 = 2 + g * (w + 1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The outermost pixels of a box keep the box colour, so its edge stays unbroken whatever
        // the ink does.
        const bool inside = x > 0 && x < w - 1 && y > 0 && y < h - 1;
        // Every third column is left out, shifted by the glyph number, and the ink starts 1 to 4
        // rows down: glyph 3 begins at row 4, glyph 4 at row 1 again. For w = 6, glyph 0 inks
        // columns 1, 2 and 4. Glyph 84 gets no ink at all.
        const bool bar = inside && g != 84 && (x + g) % 3 != 0 && y >= 1 + (g % 4);
        px[static_cast<size_t>(1 + y) * width + x0 + x] = bar ? ink : box;
      }
  }
  // The boxes start at image row 1, so a baseline of 8 puts the marker in image row 8, level with
  // the eighth row of the box.
  px[static_cast<size_t>(1 + baseline - 1) * width + 1] = ink;  // baseline marker
  WriteTga16(path, width, height, px);
}

// A card-sized picture with a one-pixel key-coloured corner so rounded masks stay honest.
std::vector<uint16_t> CardPicture(int w, int h, uint16_t fill, uint16_t border) {
  std::vector<uint16_t> px = Solid(w, h, fill);
  // Both edge loops run through the corners, so these take the border colour here; the zero
  // corners are made by CardMask.
  for (int x = 0; x < w; ++x) px[x] = px[static_cast<size_t>(h - 1) * w + x] = border;
  for (int y = 0; y < h; ++y) px[static_cast<size_t>(y) * w] = px[static_cast<size_t>(y) * w + w - 1] = border;
  return px;
}

// Fills with `opaque` and zeroes just the four corner pixels. It must be given the same size as
// its CardPicture for the two to line up.
std::vector<uint16_t> CardMask(int w, int h, uint16_t opaque) {
  std::vector<uint16_t> px = Solid(w, h, opaque);
  const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  for (const auto& c : corners) px[static_cast<size_t>(c[1]) * w + c[0]] = 0;
  return px;
}

void WriteText(const std::string& path, const std::string& text) {
  // `path` needs a folder part, as there is no check for one here, unlike in WriteTga16.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// `folder` is padded to two digits, so 1 writes to back01 and 21 to back21. Three picture pairs
// are written, but the script's templates all share the "pounder" pair.
void WriteLocation(int folder, uint16_t backdrop, const std::vector<const char*>& templates) {
  char dir[64];
  std::snprintf(dir, sizeof dir, "data/bkdrops/back%02d/", folder);
  const std::string d = dir;
  std::vector<uint16_t> bk = Solid(800, 600, backdrop);
  // Stripes at rows 0, 50 and so on to 550 break up the flat backdrop.
  for (int y = 0; y < 600; y += 50)
    for (int x = 0; x < 800; ++x) bk[static_cast<size_t>(y) * 800 + x] = Rgb(4, 10, 4);
  WriteTga16(d + "bkdrop.tga", 800, 600, bk);
  const char* pairs[3][2] = {{"marker", "markera"}, {"pounder", "poundera"}, {"bpoundr", "bpoundra"}};
  for (auto& p : pairs) {
    WriteTga16(d + p[0] + ".tga", 40, 40, Solid(40, 40, Rgb(31, 24, 0)));
    std::vector<uint16_t> mask = Solid(40, 40, Rgb(31, 31, 31));
    mask[0] = 0;
    WriteTga16(d + p[1] + ".tga", 40, 40, mask);
  }
  // Templates are masked pictures far off screen; the games start instances of them by name.
  std::string script = "; templates the games start by name\n";
  char dirBack[64];
  // The script text names its pictures with backslashes, while the paths written to from here use
  // slashes, so the folder is formatted twice.
  std::snprintf(dirBack, sizeof dirBack, "data\\bkdrops\\back%02d\\", folder);
  for (const char* name : templates) {
    script += std::string("SET_NAME ") + name + "\n";
    script += std::string("2DTRANSFILE ") + dirBack + "pounder.tga " + dirBack + "poundera.tga -2000 -2000\n";
  }
  WriteText(d + "backdrop.txt", script);
}

}  // namespace

// Writes every element of `pixels`, top row first, without checking the count: it must be width *
// height or the file will not agree with its header. Each side is stored in two bytes, low byte
// first, so 800 becomes 32 and 3.
void WriteTga16(const std::string& path, int width, int height, const std::vector<uint16_t>& pixels) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  unsigned char header[18] = {};
  header[2] = 2;
  header[12] = static_cast<unsigned char>(width & 255);
  header[13] = static_cast<unsigned char>(width >> 8);
  header[14] = static_cast<unsigned char>(height & 255);
  header[15] = static_cast<unsigned char>(height >> 8);
  header[16] = 16;
  // 0x20 marks the first row as the top one; without it a reader would take the picture as upside
  // down.
  header[17] = 0x20;
  f.write(reinterpret_cast<const char*>(header), sizeof header);
  for (uint16_t v : pixels) {
    // Splitting by hand keeps the file little-endian on any host: 0x7C1F is written as 1F 7C.
    const char bytes[2] = {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
    f.write(bytes, 2);
  }
}

void WriteGameData() {
  // Fonts 1 to 5 (slots 0 to 4); slot 2 is the large font of the headline texts.
  WriteBlockFont("data/fonts/font1.tga", 6, 10, 8);
  WriteBlockFont("data/fonts/font2.tga", 8, 14, 11);
  WriteBlockFont("data/fonts/font3.tga", 12, 22, 18);
  WriteBlockFont("data/fonts/font4.tga", 9, 16, 13);
  WriteBlockFont("data/fonts/font5.tga", 7, 12, 10);

  // Deck 1: white faces with the built-in layout drawn as text, a blue back.
  const int cw = 90, ch = 110;
  WriteText("data/decks/deck01/deck.txt",
            "; pieces come from this folder; none exist, so faces fall back to text\n"
            "\"data\\decks\\deck01\"\n\"data\\decks\\deck01\"\n");
  WriteTga16("data/decks/deck01/cardbase.tga", cw, ch, CardPicture(cw, ch, Rgb(31, 31, 31), Rgb(10, 10, 10)));
  WriteTga16("data/decks/deck01/cardback.tga", cw, ch, CardPicture(cw, ch, Rgb(4, 6, 24), Rgb(31, 31, 31)));
  WriteTga16("data/decks/deck01/cardalfa.tga", cw, ch, CardMask(cw, ch, Rgb(31, 31, 31)));
  WriteTga16("data/decks/deck01/cardtran.tga", cw, ch, CardMask(cw, ch, Rgb(16, 16, 16)));

  WriteLocation(1, Rgb(2, 14, 6), {"ScoreSpade", "ScoreHeart", "ScoreClub", "ScoreDiamond"});
  WriteLocation(21, Rgb(12, 4, 4),
                {"OnToken", "OnToken2", "SmallPounder", "SmallPounder2", "BigPounder", "BigPounder2"});

  // Menu images: a grey panel, small buttons, the DEAL button pair.
  struct { const char* name; int w, h; uint16_t colour; } menu[] = {
    {"mainmenu", 500, 420, Rgb(12, 12, 12)}, {"solply", 120, 40, Rgb(20, 20, 0)},
    {"tavro", 120, 40, Rgb(0, 12, 20)},      {"tavroply", 120, 40, Rgb(0, 20, 31)},
    {"sol", 120, 40, Rgb(12, 12, 0)},        {"exit", 120, 40, Rgb(20, 0, 0)},
    {"exitover", 120, 40, Rgb(31, 0, 0)},    {"tcursor", 10, 4, Rgb(31, 31, 31)},
    {"tcursora", 10, 4, Rgb(31, 31, 31)},    {"topten", 400, 460, Rgb(6, 6, 14)},
    {"decks", 400, 300, Rgb(6, 14, 6)},      {"locs", 400, 300, Rgb(14, 6, 6)},
    {"dealbut", 100, 40, Rgb(24, 20, 4)},    {"dealbuta", 100, 40, Rgb(31, 31, 31)},
    {"playbut", 100, 40, Rgb(31, 31, 8)},    {"playbuta", 100, 40, Rgb(31, 31, 31)},
  };
  for (const auto& m : menu) {
    std::vector<uint16_t> px = Solid(m.w, m.h, m.colour);
    px[0] = 0;
    WriteTga16(std::string("data/menu/") + m.name + ".tga", m.w, m.h, px);
  }

  // Cursor pairs: a colour arrow and its alpha, 24 x 24.
  for (const char* stem : {"cursor", "arcur", "strcur", "select", "ardn", "strdn"}) {
    std::vector<uint16_t> colour = Solid(24, 24, 0), alpha = Solid(24, 24, 0);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x <= y / 2; ++x) {
        // Colour and alpha are set at the same pixels, so the mask fits the arrow exactly. Row y
        // gets y / 2 + 1 pixels, from 1 at the top to 12 in row 23.
        colour[static_cast<size_t>(y) * 24 + x] = Rgb(31, 31, 31);
        alpha[static_cast<size_t>(y) * 24 + x] = Rgb(31, 31, 31);
      }
    WriteTga16(std::string("data/cursors/") + stem + "01.tga", 24, 24, colour);
    WriteTga16(std::string("data/cursors/") + stem + "02.tga", 24, 24, alpha);
  }
}

// Expects the files of WriteGameData below the working directory. The resets come first so that
// state from an earlier test does not carry over. A false return undoes nothing;
// GameTest::TearDown calls StopHeadlessTable in either case.
bool StartHeadlessTable(int gameMode, uint32_t seed) {
  HeadlessReset();
  ResetSpeech();
  ResetFocusKeys();
  ClearBlockTable();
  WindowMode = 1;
  if (!PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600)) return false;
  PlatformFocusWindow();
  // Set directly, since this function does not pump messages until its end.
  windowActive = 1;
  ClearCursorShapes();
  LoadAllCursors();
  NextCursorSet();
  ResetInput();
  OpenDisplay(800, 600, 16);
  int w = 0, h = 0;
  uint16_t* frame = GetFrame(&w, &h);
  if (!frame) return false;
  // The frame exists only once the display is open, so Screen is filled here, with both of its
  // pointers on the same pixels.
  Screen = ScreenRecord{frame, frame, w, h};
  SeedRandom(seed);
  LoadFontLookup();
  // Slots count from 0 and files from 1: slot 2, the headline font, reads font3.tga.
  for (int i = 0; i < 5; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "data\\fonts\\font%d.tga", i + 1);
    LoadFont(i, name);
  }
  LoadDeck(1);
  InstallGameTable();
  // The location loaded next is location 1 of this mode, so the mode has to be in place first.
  GameMode = gameMode;
  LoadLocation(1);
  LoadMenuImages();
  OptionsOpen = 0;
  PumpMessages();
  return true;
}

// GameTest::TearDown calls this even after a test that never started a table, so each release has
// to cope with nothing being loaded.
void StopHeadlessTable() {
  FreeMenuImages();
  FreeLocation();
  ReleaseDeck();
  FreeFonts();
  FreeAllCursors();
  ReleaseDisplay();
}

// Drawing goes from back to front: the backdrop covers the last frame, and the logo lies over game
// and scene. Presenting must follow the high score offer, or whatever that draws would miss this
// frame.
void RunTableFrame() {
  DrawBackdrop();
  // Without a current game the rest of the frame still runs.
  if (const GameRecord* game = CurrentGame()) game->runFrame();
  UpdateScene(1);
  DrawLogo();
  RunFrameEndHighScoreOffer();
  PresentFrame();
  PumpMessages();
}

