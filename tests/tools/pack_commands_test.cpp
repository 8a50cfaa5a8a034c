// tavro-pack's picture commands: what they write loads through the program's own loaders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/image.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "image16.h"
#include "shell/blocks.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace {

// Runs tavro-pack with `args` in the working directory; its exit status. What it writes to
// stderr goes to `err` when given.
int Pack(const std::string& args, std::string* err = nullptr) {
#ifdef _WIN32
  std::string cmd = std::string(TAVRO_BINARY_DIR) + "/tavro-pack.exe " + args + " > NUL 2> pack-err.txt";
  const int rc = std::system(cmd.c_str());  // the exit code itself
#else
  std::string cmd = std::string(TAVRO_BINARY_DIR) + "/tavro-pack " + args + " > /dev/null 2> pack-err.txt";
  int rc = std::system(cmd.c_str());
  rc = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
#endif
  if (err) {
    std::ifstream in("pack-err.txt", std::ios::binary);
    err->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    err->erase(std::remove(err->begin(), err->end(), '\r'), err->end());  // Windows ends lines in CR LF
  }
  return rc;
}

Image16 Picture(int w, int h, int seed) {
  Image16 img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = uint16_t(((x / 3 + seed) % 7) * 0x0421 + (y > h / 2 ? 0x7C00 : 0));
  return img;
}

Image16 Grey(int w, int h, int level) {
  Image16 img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int a = std::min(31, (x * 31) / (w - 1) + level) * (y % 4 != 0);
      img.at(x, y) = uint16_t(a << 10 | a << 5 | a);
    }
  return img;
}

class PackCommands : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    frame_.assign(800 * 600, 0);
    Screen = ScreenRecord{frame_.data(), frame_.data(), 800, 600};
    SetClipRect(0, 0, 800, 600);
  }
  void Put(const std::string& rel, const Image16& img) {
    WriteBytes(Root() + "/" + rel, TgaBytes(img));
  }
  // Draws frame `frame` of a set at (100, 100) on a cleared screen; returns the w x h region.
  std::vector<uint16_t> Drawn(const uint8_t* set, int frame, int mode, int w, int h) {
    std::fill(frame_.begin(), frame_.end(), 0x1234);
    DrawSpriteFrame(set, 100, 100, frame, 1.0f, mode);
    std::vector<uint16_t> out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out.push_back(frame_[size_t(100 - h / 2 + y) * 800 + 100 - w / 2 + x]);
    return out;
  }
  std::vector<uint16_t> frame_;
};

TEST_F(PackCommands, TgcTwinLoadsToTheSamePixels) {
  Image16 img = Picture(37, 21, 1);
  Put("data/pic.tga", img);
  ASSERT_EQ(Pack("tgc data/pic.tga"), 0);
  Image loaded{};
  uint16_t* block = LoadImageFile("data\\pic.tga", &loaded);  // the twin is taken first
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(std::equal(img.pixels.begin(), img.pixels.end(), block));
  std::vector<uint8_t> twin;
  EXPECT_TRUE(ReadBytes(Root() + "/data/pic.TGC", &twin));
  EXPECT_LT(twin.size(), img.pixels.size() * 2);
  FreeBlock(&block);
}

TEST_F(PackCommands, SpriteSetsDrawTheirFramesAndTwinsMatchThem) {
  Put("data/c0.tga", Picture(20, 14, 0));
  Put("data/a0.tga", Grey(20, 14, 0));
  Put("data/c1.tga", Picture(20, 14, 3));
  Put("data/a1.tga", Grey(20, 14, 9));
  // opaque set, compressed: frames come out as they went in
  ASSERT_EQ(Pack("sprites -c -o data/plain.ani data/c0.tga data/c1.tga"), 0);
  uint8_t* set = nullptr;
  LoadAnimation("data\\plain.ani", &set, 0);
  ASSERT_EQ(SpriteFrameCount(set), 2);
  EXPECT_EQ(Drawn(set, 1, 0, 20, 14), Picture(20, 14, 3).pixels);
  FreeBlock(&set);
  // alpha pairs, converted at load; then the paletted twin, loaded instead, draws the same
  ASSERT_EQ(Pack("sprites -o data/fade.ani data/c0.tga data/a0.tga data/c1.tga data/a1.tga"), 0);
  LoadAnimation("data\\fade.ani", &set, 2);
  ASSERT_EQ(SpriteFrameCount(set), 2);
  std::vector<uint16_t> converted = Drawn(set, 1, 2, 20, 14);
  FreeBlock(&set);
  // rows with alpha 0 keep the background, the others show the picture
  EXPECT_EQ(converted[0], 0x1234);
  EXPECT_EQ(converted[20 * 1 + 19], Picture(20, 14, 3).at(19, 1));
  ASSERT_EQ(Pack("s16 --kind 2 data/fade.ani"), 0);
  LoadAnimation("data\\fade.ani", &set, 2);
  uint32_t header;
  std::memcpy(&header, set, 4);
  EXPECT_TRUE(header & kSpritePaletted);
  EXPECT_EQ(Drawn(set, 1, 2, 20, 14), converted);
  FreeBlock(&set);
}

TEST_F(PackCommands, BadInputFailsWithStatusOne) {
  Put("data/c0.tga", Picture(20, 14, 0));
  Put("data/small.tga", Picture(8, 8, 0));
  Put("data/wide.tga", Picture(801, 1, 0));
  WriteBytes(Root() + "/data/junk.tga", {1, 2, 3});
  ASSERT_EQ(Pack("sprites -o data/one.ani data/c0.tga"), 0);
  ASSERT_EQ(Pack("sprites -o data/pair.ani data/c0.tga data/small.tga"), 0);
  struct Case { const char* args; int rc; };
  const Case cases[] = {
      {"tgc data/missing.tga", 1},
      {"tgc data/junk.tga", 1},
      {"sprites -o data/x.ani data/junk.tga", 1},
      {"sprites -c -o data/x.ani data/wide.tga", 1},  // a compressed frame wider than the screen
      {"s16 --kind 2 data/one.ani", 1},    // no colour/alpha pair
      {"s16 --kind 2 data/pair.ani", 1},   // alpha frame of another size
      {"s16 --kind 5 data/one.ani", 1},
      {"png data/junk.tga data/x.png", 1},
      {"png data/one.ani data/x.png --frame 4", 1},
      {"info data/junk.tga", 1},
      {"tgc", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Pack(c.args), c.rc) << c.args;
}

// A bad argument, or no command or an unknown one, is refused before anything is loaded or
// written: one line naming it and what is allowed, and exit status 1.
TEST_F(PackCommands, EachBadArgumentGetsOneLineNamingItAndTheAllowedValues) {
  Put("data/decks/deck02/deck.txt", Picture(1, 1, 0));  // a deck the checks find
  Put("data/bkdrops/back22/bkdrop.tga", Picture(8, 8, 0));
  Put("data/bkdrops/back30/bkdrop.tga", Picture(8, 8, 0));  // a game's tenth location, as the picker offers it
  struct Case {
    const char* args;
    const char* line;  // stderr, whole
  } cases[] = {
      {"", "tavro-pack: no command given; the commands are deck-sheet, info, kvag2wav, location-shot, png, s16, "
           "soundinfo, sprites, tgc, wav2kvag (tavro-pack --help tells more)"},
      {"nonsense", "tavro-pack: unknown command 'nonsense'; the commands are deck-sheet, info, kvag2wav, location-shot, "
                   "png, s16, soundinfo, sprites, tgc, wav2kvag (tavro-pack --help tells more)"},
      {"deck-sheet deck02 1 x.png", "tavro-pack deck-sheet: bad DECK 'deck02': a deck number, 1 to 99 "
                                    "(data/decks/deckNN); here 2"},
      {"deck-sheet 9 1 x.png", "tavro-pack deck-sheet: bad DECK '9': a deck number, 1 to 99 (data/decks/deckNN); here 2"},
      {"deck-sheet 2 3 x.png", "tavro-pack deck-sheet: bad HALF '3': 1 or 2"},
      {"deck-sheet 2 x.png", "tavro-pack deck-sheet: usage: tavro-pack deck-sheet DECK 1|2 OUT.png"},
      {"location-shot 1 1 30 x.png", "tavro-pack location-shot: bad GAME '1': 0 (Solitaire) or 2 (Tavro)"},
      {"location-shot 2 back22 30 x.png", "tavro-pack location-shot: bad LOCATION 'back22': a location of game 2, "
                                          "1 to 10 (data/bkdrops/back21 to back30); here 2 and 10"},
      {"location-shot 0 2 30 x.png", "tavro-pack location-shot: bad LOCATION '2': a location of game 0, 1 to 10 "
                                     "(data/bkdrops/back01 to back10); here none"},
      {"location-shot 2 11 30 x.png", "tavro-pack location-shot: bad LOCATION '11': a location of game 2, "
                                      "1 to 10 (data/bkdrops/back21 to back30); here 2 and 10"},
      {"location-shot 2 2 abc x.png", "tavro-pack location-shot: bad FRAMES 'abc': a whole number from 0 to 100000"},
      {"location-shot 2 2 30 x.png flame 800 10", "tavro-pack location-shot: bad X '800': 0 to 799"},
      {"location-shot 2 2 30 x.png flame 10", "tavro-pack location-shot: usage: tavro-pack location-shot GAME "
                                              "LOCATION FRAMES OUT.png [NAME X Y]..."},
      {"s16 --kind 1 data/one.ani", "tavro-pack s16: bad --kind '1': 0 (2DANIM), 2 (2DTRANSANIM) or 3 (2DTRANS2ANIM)"},
      {"png data/one.ani x.png --frame x", "tavro-pack png: bad --frame 'x': a frame number from 0 (the first)"},
      {"kvag2wav a.vag b.wav --rate 12k", "tavro-pack kvag2wav: bad --rate '12k': a rate in Hz from 1000 to 192000"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(Pack(c.args, &err), 1) << c.args;
    EXPECT_EQ(err, std::string(c.line) + "\n") << c.args;
  }
  EXPECT_FALSE(std::filesystem::exists("x.png"));
  std::string err;
  EXPECT_EQ(Pack("--version", &err), 0);
  EXPECT_EQ(Pack("--help", &err), 0);
}

// A game's locations are its folders base + 1 to base + 10, as the picker offers them: the tenth
// renders too.
TEST_F(PackCommands, LocationShotTakesAGamesTenthLocation) {
  WriteGameData();
  std::filesystem::copy("data/bkdrops/back21", "data/bkdrops/back30");
  std::string err;
  EXPECT_EQ(Pack("location-shot 2 10 0 tenth.png", &err), 0) << err;
  EXPECT_TRUE(std::filesystem::exists("tenth.png"));
}

}  // namespace
