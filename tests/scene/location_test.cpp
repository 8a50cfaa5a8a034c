// Loading a location: folders by game, fallback, the script into the slot table, refused paths.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "gfx/screen.h"
#include "location_fixture.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/ticks.h"

// Loads small made-up locations through LoadLocation and checks the shared state it leaves behind:
// CurrentLocation, the backdrop and logo pictures, and the SceneObjects table. The tests write
// folders, pictures, sprite sets and scripts through the fixture before the load that needs them.
// Folder 21 serves location 1 in mode 2, because the folder number is location + 10 * mode. Some
// tests go on to UpdateScene, StartInstance or FreeLocation and compare LiveBlockCount, so a block
// left over or loaded twice shows up as a changed count.
TEST_F(LocationTest, FolderNumberFollowsTheGameAndFallsBackToLocationOne) {
  Folder(1, 0x0101);
  Folder(21, 0x2121);
  Folder(23, 0x2323);
  Folder(27, 0x2727);
  struct Case { int mode, location, current; uint16_t backdrop; };
  // Mode 0 with location 7 asks for folder 7, which does not exist, so folder 1 is loaded and
  // CurrentLocation becomes 1. Mode 2 with location 4 asks for folder 24 and falls back to 21,
  // location 1 of the same mode, not to folder 1.
  const Case cases[] = {
      {2, 3, 3, 0x2323}, {0, 7, 1, 0x0101}, {2, 7, 7, 0x2727}, {0, 3, 1, 0x0101}, {2, 1, 1, 0x2121}, {2, 4, 1, 0x2121},
  };
  for (const Case& c : cases) {
    GameMode = c.mode;
    LoadLocation(c.location);
    EXPECT_EQ(CurrentLocation, c.current) << c.mode << "/" << c.location;
    ASSERT_NE(LocationBackdrop.pixels, nullptr);
    EXPECT_EQ(LocationBackdrop.pixels[0], c.backdrop) << c.mode << "/" << c.location;
    // The number asked for, before any fallback: mode 2 with location 4 gives 24 although folder
    // 21 was loaded.
    EXPECT_EQ(LocationFolder(c.location), c.location + 10 * c.mode);
  }
}

TEST_F(LocationTest, ScriptLinesFillTheSlotsInOrder) {
  Folder(21, 0x2121);
  Sprites("data\\bkdrops\\back21\\coin.spr", 8);
  Picture("data\\bkdrops\\back21\\pic.tga", 6, 4, 0x2222);
  Picture("data\\bkdrops\\back21\\pica.tga", 6, 4, 0x7FFF);
  const std::string longName(40, 'n');
  // Lines starting with ; or / or a tab make no object, while a keyword after a blank, # or x
  // still counts. SET_NAME, SET_SOUND, SET_TRAIL and SET_TARGET describe the next object made, and
  // a repeated one replaces the earlier, so Second wins over First.
  Script(21,
         "SET_NAME Coin\n"
         "SET_SOUND 5\n"
         "2DANIM data\\bkdrops\\back21\\coin.spr 100 200 1 12\n"
         ";2DFILE data\\bkdrops\\back21\\pic.tga 1 1\n"
         "/2DFILE data\\bkdrops\\back21\\pic.tga 1 1\n"
         "\t2DFILE data\\bkdrops\\back21\\pic.tga 1 1\n"
         "\n"
         "SET_SPOT 7 10 10 20 20\n"
         "SET_TRAIL Coin\n"
         "SET_NAME First\n"
         "SET_NAME Second\n"
         " 2DFILE data\\bkdrops\\back21\\pic.tga 3 4\n"
         "#2DFILE data\\bkdrops\\back21\\pic.tga 5 6\n"
         "SET_TARGET 9\n"
         "x2DFILEx data\\bkdrops\\back21\\pic.tga 7 8\n"
         "2DFILE data\\bkdrops\\back21\\pic.tga 9\n"
         "SET_SPOT 1 2 3 4\n"
         "SET_TRAIL Nobody\n"
         "2DTRANSFILE data\\bkdrops\\back21\\pic.tga data\\BKDROPS\\back21\\PICA.TGA 11 12\n"
         "2DTRANS2ANIM data\\bkdrops\\back21\\coin.spr 50 60 3 5\n"
         "SET_NAME " + longName + "\n"
         "2DANIM data\\bkdrops\\back21\\coin.spr 1 2 0 0\n"
         "unknown line\n");
  // Moves the clock off zero, so a recorded load time can be told from the 0 that slot 7 must
  // keep.
  HeadlessAdvance(5000);
  const uint32_t loadTime = TickCount();
  LoadLocation(1);

  const SceneObject* s = SceneObjects;
  EXPECT_EQ(s[0].kind, 2);
  EXPECT_STREQ(s[0].name, "Coin");
  EXPECT_EQ(s[0].x, 100);
  EXPECT_EQ(s[0].y, 200);
  EXPECT_EQ(s[0].animMode, AnimLoop);
  EXPECT_EQ(s[0].fps, 12);
  EXPECT_EQ(s[0].startSound, 5);
  EXPECT_EQ(s[0].lastFrameTime, loadTime);
  EXPECT_NE(s[0].graphic.pixels, nullptr);
  // A sprite set has pixels but leaves the width at 0; a plain picture stores its own, 6 in slot
  // 2.
  EXPECT_EQ(s[0].graphic.width, 0);

  EXPECT_EQ(s[1].kind, 255);  // the spot took slot 1
  EXPECT_EQ(s[1].spotSound, 7);
  EXPECT_EQ(s[1].spotLeft, 10);
  EXPECT_EQ(s[1].spotTop, 10);
  EXPECT_EQ(s[1].spotWidth, 20);
  EXPECT_EQ(s[1].spotHeight, 20);
  EXPECT_EQ(s[1].graphic.pixels, nullptr);

  EXPECT_EQ(s[2].kind, 0);
  EXPECT_STREQ(s[2].name, "Second");
  // trailLink is the slot number plus one, which leaves 0 for "no trail": Coin in slot 0 gives 1,
  // and the unknown name Nobody gives 0 in slot 5.
  EXPECT_EQ(s[2].trailLink, 1);
  EXPECT_EQ(s[2].x, 3);
  EXPECT_EQ(s[2].graphic.width, 6);

  EXPECT_EQ(s[3].x, 5);  // "#2DFILE"
  // SET_TARGET comes after this object's line, so it must not reach back to it.
  EXPECT_EQ(s[3].targetNumber, 0);
  EXPECT_EQ(s[4].x, 7);  // "x2DFILEx", after SET_TARGET
  EXPECT_EQ(s[4].targetNumber, 9);
  EXPECT_NE(s[4].graphic.pixels, nullptr);

  // The short 2DFILE and SET_SPOT lines were refused: the masked picture is next.
  EXPECT_EQ(s[5].kind, 1);
  EXPECT_EQ(s[5].x, 11);
  EXPECT_EQ(s[5].y, 12);
  EXPECT_EQ(s[5].trailLink, 0);
  EXPECT_EQ(s[5].spotSound, 0);
  ASSERT_NE(s[5].mask.pixels, nullptr);
  // The mask is the second path of the line, found although its letter case differs from the file
  // written above.
  EXPECT_EQ(s[5].mask.pixels[0], 0x7FFF);

  EXPECT_EQ(s[6].kind, 4);
  // The number after the position is the animation mode: 3 holds the last frame here, 1 loops in
  // slot 0.
  EXPECT_EQ(s[6].animMode, AnimOnceHold);
  EXPECT_EQ(s[6].fps, 5);

  EXPECT_EQ(std::string(s[7].name), longName.substr(0, 31));
  EXPECT_EQ(s[7].kind, 2);
  EXPECT_EQ(s[7].lastFrameTime, 0u);  // mode 0 keeps no time

  // An unknown line takes no slot, and the long name used by slot 7 does not carry over.
  EXPECT_EQ(s[8].kind, 0);
  EXPECT_EQ(s[8].graphic.pixels, nullptr);
  EXPECT_STREQ(s[8].name, "");
}

TEST_F(LocationTest, OverLongLinesKeepTheirFirst255CharactersOnly) {
  Folder(21, 0x2121);
  Sprites("data\\bkdrops\\back21\\coin.spr", 8);
  // A comment whose tail (past the 255-character buffer) names an object, then a long name line
  // whose tail would be a line of its own: both tails are thrown away.
  const std::string tail = " 2DANIM data\\bkdrops\\back21\\coin.spr 1 1 1 10";
  // The comment runs to 301 characters before its tail and the name line to 263, so both tails
  // begin past character 255. Were a tail read as its own line, slot 0 would be made at 1, 1 or be
  // named Tail.
  Script(21, ";" + std::string(300, 'x') + tail + "\n" +
                 "SET_NAME Coin" + std::string(250, ' ') + "SET_NAME Tail\n" +
                 "2DANIM data\\bkdrops\\back21\\coin.spr 100 200 1 12\n" +
                 std::string(255, ';') + "\n" +  // exactly the buffer: its line end is thrown away too
                 "SET_SPOT 4 1 2 3 4\n");
  LoadLocation(1);
  EXPECT_STREQ(SceneObjects[0].name, "Coin");
  EXPECT_EQ(SceneObjects[0].kind, 2);
  EXPECT_EQ(SceneObjects[0].x, 100);
  // The spot shows that dropping the leftover line end does not swallow the line after it.
  EXPECT_EQ(SceneObjects[1].kind, 255);
  EXPECT_EQ(SceneObjects[1].spotSound, 4);
  EXPECT_EQ(SceneObjects[2].kind, 0);
}

TEST_F(LocationTest, MissingScriptGivesNoObjectsAndFreeReturnsEveryBlock) {
  Folder(21, 0x2121);
  Folder(22, 0x2222);
  Sprites("data\\bkdrops\\back21\\coin.spr", 8);
  Script(21,
         "SET_NAME Coin\n"
         "2DANIM data\\bkdrops\\back21\\coin.spr 100 200 2 10\n"
         "2DFILE data\\bkdrops\\back22\\bkdrop.tga 1 1\n");
  const int before = LiveBlockCount();
  HeadlessAdvance(1000);
  LoadLocation(1);
  EXPECT_EQ(SceneObjects[0].kind, 2);
  // Run the once-through animation out, then let an instance take its freed slot.
  for (int i = 0; i < 12; ++i) {
    // At 10 frames per second a frame changes only after more than 100 ms, so each 101 ms step
    // makes one change. The eighth change runs past frame 7 and frees the slot; twelve steps leave
    // some to spare.
    HeadlessAdvance(101);
    UpdateScene(0);
  }
  ASSERT_EQ(SceneObjects[0].kind, 0);
  // The freed slot keeps its name, so Coin is still found and the instance lands in its template's
  // own slot. StartInstance also returns 0 on failure, so the templateSlot of 1 (slot 0 plus one)
  // is what proves it started.
  EXPECT_EQ(StartInstance("Coin", 5, 5, AnimLoop, 0, 0, 0), 0);
  EXPECT_EQ(SceneObjects[0].templateSlot, 1);

  LoadLocation(2);  // no script in folder 22
  // Only a missing folder causes the fallback; a folder without a script is loaded as it is, with
  // the old objects cleared.
  EXPECT_EQ(CurrentLocation, 2);
  for (const SceneObject& o : SceneObjects) ASSERT_EQ(o.kind, 0);
  FreeLocation();
  EXPECT_EQ(LiveBlockCount(), before);
  EXPECT_EQ(LocationBackdrop.pixels, nullptr);
}

TEST_F(LocationTest, LogoIsOptionalAndSitsAtTheRightEdge) {
  Folder(21, 0x2121);
  Folder(1, 0x0101);
  LoadLocation(1);
  EXPECT_EQ(LocationLogo.pixels, nullptr);
  Picture("data\\bkdrops\\logo.tga", 5, 3, 0x7C00);
  Picture("data\\bkdrops\\logoa.tga", 5, 3, 0x7FFF);
  for (int mode : {2, 0}) {
    GameMode = mode;
    LoadLocation(1);
    ASSERT_NE(LocationLogo.pixels, nullptr);
    // A new zeroed frame for each mode, so pixels drawn in the first pass cannot satisfy the
    // second.
    std::vector<uint16_t> frame(40 * 30, 0);
    Screen = ScreenRecord{frame.data(), frame.data(), 40, 30};
    DrawBackdrop();
    EXPECT_EQ(frame[0], mode == 2 ? 0x2121 : 0x0101);
    DrawLogo();
    // The 5 x 3 logo on a 40 x 30 screen starts at column 40 - 5 = 35. Mode 2 puts it at the top,
    // mode 0 at the bottom, from row 30 - 3 = 27.
    const int top = mode == 2 ? 0 : 27;
    EXPECT_EQ(frame[top * 40 + 35], 0x7C00);
    EXPECT_EQ(frame[(top + 2) * 40 + 39], 0x7C00);
    // Column 34 is just left of the logo and outside the small backdrop, so it stays 0 unless the
    // logo is drawn too far left.
    EXPECT_EQ(frame[top * 40 + 34], 0);
  }
}

using LocationDeathTest = LocationTest;

TEST_F(LocationDeathTest, PicturePathsOutsideTheDataFolderAreMissing) {
  Folder(21, 0x2121);
  Picture("outside.tga", 4, 4, 0x7C00);  // exists, but next to data/, not in it
  // This file exists, so the refusal must come from where the path leads, not from a failed open.
  const std::string absolute = (std::filesystem::path(Root()) / "outside.tga").string();
  for (const std::string& path : {std::string("..\\..\\etc\\passwd"), std::string("/etc/passwd"),
                                  std::string("data\\..\\outside.tga"), absolute}) {
    Script(21, "2DFILE " + path + " 1 1\n");
    // EXPECT_EXIT runs the load in a child process, so the fatal exit does not end the loop.
    EXPECT_EXIT(LoadLocation(1), testing::ExitedWithCode(1), "Bad Targa Filename") << path;
  }
  Script(21, "2DANIM data\\..\\..\\anything.spr 1 1 1 1\n");
  EXPECT_EXIT(LoadLocation(1), testing::ExitedWithCode(1), "Bad Anim Filename");
}

TEST_F(LocationTest, AFileNamedByManyLinesIsLoadedOnce) {
  Folder(21, 0x2121);
  Sprites("data\\bkdrops\\back21\\coin.spr", 4);
  Sprites("data\\bkdrops\\back21\\other.spr", 4);
  Picture("data\\bkdrops\\back21\\pic.tga", 6, 4, 0x2222);
  // Each file once, under each load kind it is used with.
  const std::string once =
      "2DANIM data\\bkdrops\\back21\\coin.spr 1 2 1 12\n"
      "2DTRANSANIM data\\bkdrops\\back21\\coin.spr 1 2 1 12\n"
      "2DANIM data\\bkdrops\\back21\\other.spr 1 2 1 12\n"
      "2DFILE data\\bkdrops\\back21\\pic.tga 3 4\n";
  GameMode = 2;
  const int empty = LiveBlockCount();
  Script(21, once);
  LoadLocation(1);
  const int distinct = LiveBlockCount();
  // The same files named by 1,000 more lines, in other letter cases and slashes.
  std::string many = once;
  // 250 rounds of four lines fill slots 4 to 1003 in the same order as the first four, so slot % 4
  // finds the original. The 1004 objects still fit the table's 1024 slots.
  for (int k = 0; k < 250; ++k)
    many += "2DANIM DATA\\BKDROPS\\back21\\COIN.SPR 5 6 1 12\n"
            "2DTRANSANIM data/bkdrops/back21/coin.spr 5 6 1 12\n"
            "2DANIM data\\bkdrops\\back21\\other.spr 5 6 1 12\n"
            "2DFILE data\\bkdrops\\back21\\Pic.tga 7 8\n";
  Script(21, many);
  LoadLocation(1);
  // An equal count shows two things: the extra lines add no blocks, and a second load gives back
  // the first one's blocks without a FreeLocation call.
  EXPECT_EQ(LiveBlockCount(), distinct);
  const SceneObject* s = SceneObjects;
  // Sharing goes by file and load kind together, so coin.spr has one block for 2DANIM and another
  // for 2DTRANSANIM.
  EXPECT_NE(s[0].graphic.pixels, s[1].graphic.pixels) << "other load kind, other block";
  EXPECT_NE(s[0].graphic.pixels, s[2].graphic.pixels);
  for (int slot = 4; slot < 1004; ++slot) {
    EXPECT_EQ(s[slot].graphic.pixels, s[slot % 4].graphic.pixels) << slot;
    EXPECT_EQ(s[slot].graphic.width, s[slot % 4].graphic.width) << slot;
  }
  // Only the pixels are shared; each object keeps the position from its own line.
  EXPECT_EQ(s[1003].x, 7);
  FreeLocation();
  LoadLocation(1);  // a fresh load after the free loads the files anew
  // If loaded files were still remembered after the free, this load would reuse freed blocks and
  // the count would be lower.
  EXPECT_EQ(LiveBlockCount(), distinct);
  FreeLocation();
  EXPECT_EQ(LiveBlockCount(), empty) << "each shared block freed once, none left";
}
