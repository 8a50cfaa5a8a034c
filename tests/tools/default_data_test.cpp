// Builds the default data folder with tavro-mkdata and loads it through the program's own loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/games.h"
#include "cards/cards.h"
#include "frontend/options.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "gfx/text.h"
#include "image16.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "support/default_data.h"

namespace fs = std::filesystem;

namespace {

// The program's name of a file below the working directory: backslashes.
std::string DataName(const fs::path& rel) {
  std::string s = rel.generic_string();
  for (auto& c : s) if (c == '/') c = '\\';
  return s;
}

TEST_F(DefaultData, EveryImageLoadsAndEveryTwinMatchesItsTga) {
  auto tgas = Files(".tga");
  ASSERT_GT(tgas.size(), 100u);
  int twins = 0;
  for (auto& p : tgas) {
    SCOPED_TRACE(p.string());
    Image img{};
    uint16_t* block = LoadImageFile(DataName(p).c_str(), &img);
    ASSERT_NE(block, nullptr);
    EXPECT_GT(img.width, 0);
    EXPECT_GT(img.height, 0);
    fs::path twin = p;
    twin.replace_extension(".TGC");
    if (fs::exists(twin)) {
      // the program loaded the twin; it must show exactly the TGA's pixels
      ++twins;
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(ReadBytes(p.string(), &bytes));
      Image16 tga;
      std::string err;
      ASSERT_TRUE(DecodeTga(bytes, &tga, &err)) << err;
      ASSERT_EQ(tga.width, img.width);
      ASSERT_EQ(tga.height, img.height);
      EXPECT_TRUE(std::equal(tga.pixels.begin(), tga.pixels.end(), block));
    }
    FreeBlock(&block);
  }
  EXPECT_GE(twins, 3);
}

TEST_F(DefaultData, FontsHaveEveryGlyphAndTheirSizes) {
  // The content's lookup table gives codes 32 to 135 the program's built-in glyph numbers, so every
  // ASCII text draws as with the built-in table, and then Latin-1 and two glyphs of its own.
  std::vector<int32_t> builtIn;
  fs::rename("data/fonts/fontlook.bin", "fontlook.bin");
  LoadFontLookup();
  builtIn.assign(FontLookup.entries, FontLookup.entries + FontLookup.count);
  fs::rename("fontlook.bin", "data/fonts/fontlook.bin");
  LoadFontLookup();
  ASSERT_EQ(FontLookup.count, 256 - 32);
  EXPECT_TRUE(std::equal(builtIn.begin(), builtIn.end(), FontLookup.entries));
  int lastGlyph = 0;
  for (int i = 0; i < FontLookup.count; ++i) lastGlyph = std::max(lastGlyph, int(FontLookup.entries[i]));

  struct Expect { int lo, hi; } heights[5] = {{10, 15}, {15, 22}, {32, 46}, {20, 28}, {15, 22}};
  const std::string glyphs =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,'\";:[]\\/-_()!@$%&*`~ #<>^{}=+?";
  for (int slot = 0; slot < 5; ++slot) {
    SCOPED_TRACE(slot);
    std::string name = "data\\fonts\\font" + std::to_string(slot + 1) + ".tga";
    LoadFont(slot, name.c_str());
    SetFont(slot, 255, 255, 255);
    TextStateRecord st = GetTextState();
    EXPECT_EQ(st.font, slot);
    EXPECT_GE(st.lineHeight, heights[slot].lo);
    EXPECT_LE(st.lineHeight, heights[slot].hi);
    // every box was found: the last glyph has a box, and every glyph has a width
    ASSERT_NE(Fonts[slot].glyphs, nullptr);
    EXPECT_GT(Fonts[slot].glyphs[lastGlyph + 1].width, 0);
    EXPECT_EQ(Fonts[slot].glyphs[lastGlyph + 2].width, 0);
    for (char c : glyphs) {
      std::string s = c == '~' ? std::string("~007>") : std::string(1, c);  // "~" starts a code
      EXPECT_GT(MeasureText(s.c_str()), 1) << c;
    }
    std::string missing;
    for (int code : {kStandInCode, kPlayingMarkCode})
      if (!FontHasGlyph(code)) missing += " " + std::to_string(code);
    for (int code = 0xA1; code <= 0xFF; ++code)
      if (!FontHasGlyph(code)) missing += " " + std::to_string(code);
    EXPECT_EQ(missing, "") << "codes without a glyph";
    // the baseline sits inside the box, below the capitals' middle
    int base = Fonts[slot].glyphs[0].width;
    EXPECT_GT(base, st.lineHeight / 2);
    EXPECT_LT(base, st.lineHeight);
  }
  // The hover font keeps the widths of the menu font, so labels do not move under the pointer.
  SetFont(1, 255, 255, 255);
  int plain = MeasureText("Select Card Deck 0123456789");
  SetFont(4, 255, 255, 255);
  EXPECT_EQ(MeasureText("Select Card Deck 0123456789"), plain);
  // A track named in French with a snowman shows its accent and a stand-in, in the list's fonts.
  for (int slot : {1, 4}) {
    SetFont(slot, 250, 250, 250);
    char label[64];
    TrackLabel("caf\xc3\xa9 \xe2\x98\x83.wav", label, sizeof label, 220);
    EXPECT_STREQ(label, "caf~00>9 ~0088") << slot;
  }
}

TEST_F(DefaultData, BuildIsTheSameBytesEveryRun) {
  ASSERT_EQ(std::system((MkdataPath() + " --out again > /dev/null").c_str()), 0);
  std::map<std::string, std::string> first, second;
  auto slurp = [](const fs::path& root, std::map<std::string, std::string>& into) {
    for (auto& e : fs::recursive_directory_iterator(root))
      if (e.is_regular_file()) {
        std::ifstream f(e.path(), std::ios::binary);
        into[fs::relative(e.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
      }
  };
  slurp("data", first);
  slurp("again", second);
  ASSERT_EQ(first.size(), second.size());
  for (auto& [name, bytes] : first) EXPECT_TRUE(second.count(name) && second[name] == bytes) << name;
}

// A generator name tavro-mkdata does not have is refused in one line with the usage's code, and
// nothing is made (a build step naming a generator that was renamed must not pass empty-handed).
class MkdataArguments : public TempDataTest {};
TEST_F(MkdataArguments, AnUnknownGeneratorIsRefused) {
  const int rc = std::system((MkdataPath() + " --only windowicons --out made > /dev/null 2> err.txt").c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  std::ifstream in("err.txt");
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(err, "tavro-mkdata: no generator 'windowicons' (see --help)\n");
  EXPECT_FALSE(fs::exists("made"));
}

// Deck and location loading draw into the Screen and use the fonts: set them up as start-up does.
class DefaultDataLoaded : public DefaultData {
 protected:
  void SetUp() override {
    DefaultData::SetUp();
    InstallGameTable();  // the locations of each game
    frame_.assign(800 * 600, 0);
    Screen = ScreenRecord{frame_.data(), frame_.data(), 800, 600};
    LoadFontLookup();
    for (int i = 0; i < 5; ++i) LoadFont(i, ("data\\fonts\\font" + std::to_string(i + 1) + ".tga").c_str());
  }
  std::vector<uint16_t> frame_;
};

TEST_F(DefaultDataLoaded, EveryDeckLoadsWithAllItsPieces) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    char dir[64];
    std::snprintf(dir, sizeof dir, "data/decks/deck%02d/deck.txt", n);
    std::ifstream script(dir);
    ASSERT_TRUE(script);
    // every data line names a folder or a piece; every piece exists, so no face falls back to text
    std::vector<std::string> values;
    for (std::string line; std::getline(script, line);) {
      if (line.empty() || line[0] == ';' || line[0] == '/') continue;
      auto a = line.find('"'), b = line.find('"', a + 1);
      ASSERT_NE(b, std::string::npos) << line;
      values.push_back(line.substr(a + 1, b - a - 1));
    }
    ASSERT_EQ(values.size(), 2u + 270u);
    for (size_t e = 0; e < 270; ++e) {
      const std::string& v = values[2 + e];
      if (v == " ") continue;
      int card = int(e / 5);
      bool court = (card % 13 < 4 && card < 52) || card >= 52;
      std::string folder = (e % 5 == 2 && court) ? values[1] : values[0];
      EXPECT_GT(ImageFileSize((folder + "\\" + v + ".tga").c_str()), 0u) << folder << " " << v;
    }
    LoadDeck(n);
    EXPECT_EQ(CurrentDeck, n);
    EXPECT_EQ(CardBack.width, 86);
    EXPECT_EQ(CardBack.height, 104);
    // faces differ from one another (the pieces were drawn), and the masks are opaque in the middle
    for (int c = 1; c < 54; ++c)
      EXPECT_NE(0, std::memcmp(CardFaces[c].pixels, CardFaces[c - 1].pixels, 86 * 104 * 2)) << c;
    EXPECT_GE(CardAlpha.pixels[52 * 86 + 43], 0x7FFE);
    EXPECT_EQ(CardAlpha.pixels[0], 0);
  }
}

// Largest channel difference of two RGB555 pixels.
int ChannelDistance(uint16_t a, uint16_t b) {
  int d = 0;
  for (int shift : {0, 5, 10}) d = std::max(d, std::abs(((a >> shift) & 31) - ((b >> shift) & 31)));
  return d;
}

// Colour vision deficiency simulations (Machado, Oliveira and Fernandes 2009, severity 1), applied
// to 8-bit sRGB values as colour-blindness simulators do.
constexpr double kDeuteranopia[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double kProtanopia[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double kNormalVision[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Relative luminance (WCAG) of an RGB555 pixel seen through `m`.
double SeenLuminance(uint16_t v, const double (&m)[3][3]) {
  const double rgb[3] = {((v >> 10) & 31) * 255.0 / 31, ((v >> 5) & 31) * 255.0 / 31, (v & 31) * 255.0 / 31};
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  double l = 0;
  for (int i = 0; i < 3; ++i) {
    double c = m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2];
    c = std::min(255.0, std::max(0.0, c)) / 255;
    l += weight[i] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  return l;
}
double Contrast(uint16_t a, uint16_t b, const double (&m)[3][3]) {
  const double la = SeenLuminance(a, m), lb = SeenLuminance(b, m);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every deck's red suits stay at 3:1 or more from its black suits for players with a red or a green
// deficiency. A suit's ink is the commonest colour its ten to two put on the card base.
TEST_F(DefaultDataLoaded, RedAndBlackSuitsStayApartUnderDeuteranopiaAndProtanopia) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("deck " + std::to_string(n));
    LoadDeck(n);
    char basePath[64];
    std::snprintf(basePath, sizeof basePath, "data\\decks\\deck%02d\\cardbase.tga", n);
    Image base{};
    uint16_t* basePixels = LoadImageFile(basePath, &base);
    ASSERT_NE(basePixels, nullptr);
    uint16_t ink[4];
    for (int suit = 0; suit < 4; ++suit) {
      std::map<uint16_t, int> counts;
      for (int rank = 4; rank < 13; ++rank) {
        const Image& face = CardFaces[suit * 13 + rank];
        ASSERT_EQ(face.width * face.height, base.width * base.height);
        for (int i = 0; i < face.width * face.height; ++i)
          if (face.pixels[i] != basePixels[i]) ++counts[face.pixels[i]];
      }
      ASSERT_FALSE(counts.empty());
      ink[suit] = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    }
    FreeBlock(&basePixels);
    for (int red : {1, 3})
      for (int black : {0, 2}) {
        const double normal = Contrast(ink[red], ink[black], kNormalVision);
        const double deut = Contrast(ink[red], ink[black], kDeuteranopia);
        const double prot = Contrast(ink[red], ink[black], kProtanopia);
        std::printf("deck %d, suits %d and %d: %04x and %04x, %.2f:1, deuteranopia %.2f:1, protanopia %.2f:1\n", n, red,
                    black, ink[red], ink[black], normal, deut, prot);
        EXPECT_GE(deut, 3.0) << "suits " << red << " and " << black;
        EXPECT_GE(prot, 3.0) << "suits " << red << " and " << black;
      }
  }
}

TEST_F(DefaultDataLoaded, AFannedColumnShowsEveryCoveredCardsWholeIndex) {
  // A column fans cards 16 pixels apart; where the lift steps the covering card sits 2 pixels
  // higher, so a covered card shows its top 14 rows. Its corner index (the top-left piece) must
  // lie wholly in them, for every deck and every card.
  constexpr int kX = 200, kY = 200, kStep = 16;
  char name[320];
  const int w = 86, h = 104;
  for (int n = 1; n <= 4; ++n) {
    LoadDeck(n);
    std::snprintf(name, sizeof name, "data\\decks\\deck%02d\\cardbase.tga", n);
    Image base{};
    ASSERT_NE(LoadImageFile(name, &base), nullptr);
    for (int c = 0; c < kCardCount; ++c) {
      std::snprintf(name, sizeof name, "%.255s\\%.31s.tga", PipFolder, FaceLayout[c][0]);
      Image piece{};
      ASSERT_NE(LoadImageFile(name, &piece), nullptr) << name;
      // The index ink: piece pixels that are not keyed out and that mark the face.
      std::vector<std::pair<int, int>> ink;
      for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x) {
          const int fx = 4 + x, fy = 6 + y;
          if (piece.pixels[y * piece.width + x] == piece.keyColour || fx >= w || fy >= h) continue;
          if (ChannelDistance(CardFaces[c].pixels[fy * w + fx], base.pixels[fy * w + fx]) > 6) ink.push_back({fx, fy});
        }
      FreeBlock(&piece.pixels);
      ASSERT_GT(ink.size(), 20u) << n << " " << CardNames[c];
      // The card alone, and the same card covered by the next one in a column at a lift step.
      auto draw = [&](bool covered) {
        std::fill(frame_.begin(), frame_.end(), uint16_t(0x0140));
        DrawCard(c, kX, kY, 0, 0);
        if (covered) DrawCard((c + 1) % kCardCount, kX, kY + kStep, 1, 0);
        return frame_;
      };
      const std::vector<uint16_t> alone = draw(false), fanned = draw(true);
      int hidden = 0, lowest = 0;
      for (auto [fx, fy] : ink) {
        const size_t at = size_t(kY - h / 2 + fy) * 800 + size_t(kX - w / 2 + fx);
        if (alone[at] != fanned[at]) ++hidden;
        lowest = std::max(lowest, fy);
      }
      EXPECT_EQ(hidden, 0) << "deck " << n << ", " << CardNames[c] << ": index reaches row " << lowest;
    }
    FreeBlock(&base.pixels);
  }
}

TEST_F(DefaultDataLoaded, TheThirdCardOfAThreeCardWasteFanLiesOnTheFrame) {
  // The waste fans its last three cards 14 pixels right and down from (424, H - 80); drawn with
  // the game's own code into a taller screen, the third card must not reach row 600.
  std::vector<uint16_t> tall(800 * 700, 0);
  const ScreenRecord saved = Screen;
  Screen = ScreenRecord{tall.data(), tall.data(), 800, 700};
  for (int n = 1; n <= 4; ++n) {
    LoadDeck(n);
    Screen = ScreenRecord{tall.data(), tall.data(), 800, 700};
    std::fill(tall.begin(), tall.end(), uint16_t(0));
    DrawCard(0, 424 + 28, 600 - 80 + 28, 0, 0);
    int lowest = -1;
    for (int y = 0; y < 700; ++y)
      for (int x = 0; x < 800; ++x)
        if (tall[size_t(y) * 800 + x] != 0) lowest = y;
    EXPECT_GE(lowest, 540) << n;
    EXPECT_LE(lowest, 599) << "deck " << n;
  }
  Screen = saved;
}

TEST_F(DefaultDataLoaded, EveryLocationLoadsWithTheTemplatesItsGameStarts) {
  struct Game { int mode; std::vector<const char*> names; };
  const Game games[2] = {
      {0, {"ScoreSpade", "ScoreHeart", "ScoreClub", "ScoreDiamond"}},
      {2, {"SmallPounder", "SmallPounder2", "BigPounder", "BigPounder2", "OnToken", "OnToken2"}},
  };
  for (const Game& g : games) {
    GameMode = g.mode;
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(std::to_string(g.mode) + " " + std::to_string(n));
      LoadLocation(n);
      EXPECT_EQ(CurrentLocation, n);
      EXPECT_EQ(LocationBackdrop.width, 800);
      EXPECT_EQ(LocationBackdrop.height, 600);
      ASSERT_NE(LocationPounder.pixels, nullptr);
      ASSERT_NE(LocationLogo.pixels, nullptr);
      int kinds[256] = {}, spots = 0, trails = 0;
      for (int s = 0; s < kSceneSlots; ++s) {
        const SceneObject& o = SceneObjects[s];
        if (o.kind == 255) ++spots;
        else if (o.kind >= 0 && o.kind < 255 && o.graphic.pixels && o.templateSlot == 0) ++kinds[o.kind];
        if (o.trailLink > 0) ++trails;
      }
      EXPECT_GE(kinds[0], 1);  // still picture
      EXPECT_GE(kinds[2], 1);  // opaque animation
      EXPECT_GE(kinds[1], 1);  // masked picture
      EXPECT_GE(kinds[3], 1);  // alpha animation
      EXPECT_GE(kinds[4], 1);  // one colour, animated alpha
      EXPECT_EQ(spots, 2);
      EXPECT_GE(trails, 1);
      // the script uses every keyword
      char path[64];
      std::snprintf(path, sizeof path, "data/bkdrops/back%02d/backdrop.txt", LocationFolder(n));
      std::ifstream f(path);
      std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      for (const char* key : {"ENVIRONMENT", "SOUNDEFX", "SET_NAME", "SET_SOUND", "SET_TRAIL", "SET_SPOT",
                              "SET_TARGET", "2DFILE", "2DTRANSFILE", "2DANIM", "2DTRANSANIM", "2DTRANS2ANIM"})
        EXPECT_NE(text.find(std::string("\n") + key + " "), std::string::npos) << key;
      for (const char* name : g.names) {
        int slot = StartInstance(name, 300, 300, 1, 0, -1, -1);  // 0 is a valid slot too
        ASSERT_GT(SceneObjects[slot].templateSlot, 0) << name;
        EXPECT_STREQ(SceneObjects[SceneObjects[slot].templateSlot - 1].name, name);
        EXPECT_GT(SceneObjects[slot].lifetime, 1) << name;  // a real set with several frames
      }
    }
  }
  GameMode = 2;
}

TEST_F(DefaultData, EverySpriteSetAndTwinLoadsForItsKind) {
  // the kind each set is loaded with comes from the script line that names it
  int sets = 0, twins = 0;
  for (auto& script : Files(".txt")) {
    if (script.filename() != "backdrop.txt") continue;
    std::ifstream f(script);
    for (std::string line; std::getline(f, line);) {
      std::istringstream in(line);
      std::string key, path;
      in >> key >> path;
      int kind = key == "2DANIM" ? 0 : key == "2DTRANSANIM" ? 2 : key == "2DTRANS2ANIM" ? 3 : -1;
      if (kind < 0) continue;
      SCOPED_TRACE(path);
      uint8_t* set = nullptr;
      LoadAnimation(path.c_str(), &set, kind);
      ASSERT_NE(set, nullptr);
      EXPECT_GE(SpriteFrameCount(set), 1);
      std::string twin = path.substr(0, path.find('.')) + ".S16";
      if (FileSize(twin.c_str())) {
        ++twins;
        uint32_t header;
        std::memcpy(&header, set, 4);
        EXPECT_TRUE(header & kSpritePaletted);
      }
      ++sets;
      FreeBlock(&set);
    }
  }
  EXPECT_GE(sets, 40);
  EXPECT_GE(twins, 10);
}

}  // namespace
