// Sprite set and packed-alpha tests: packing, blending, conversion, twins, frame placement, corrupt sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/frame_timers.h"
#include "support/image_fixtures.h"
#include "support/temp_data.h"

namespace {

// Channels are five bits each, 0 to 31, with red on top and bit 15 left clear, so RGB(31, 0, 0) is
// 0x7C00. Nothing is masked: a value above 31 would spill into the next channel.
constexpr uint16_t RGB(int r, int g, int b) { return uint16_t((r << 10) | (g << 5) | b); }
constexpr uint16_t Grey(int v) { return RGB(v, v, v); }

// Screen points straight into frame, so a draw shows up in At() at once. Fill() keeps the size at
// 120 x 60 and reuses the same storage; giving frame another size would mean setting Screen again.
class Sprites : public TempDataTest {
 protected:
  std::vector<uint16_t> frame;
  void SetUp() override {
    TempDataTest::SetUp();
    // Fill() has to come before Screen is set, because frame has no pixels to point at until then.
    Fill(0);
    Screen = {frame.data(), frame.data(), 120, 60};
    SetClipRect(0, 0, 120, 60);
  }
  void Fill(uint16_t v) { frame.assign(120 * 60, v); }
  uint16_t At(int x, int y) const { return frame[size_t(y) * 120 + x]; }
  // The bytes go to disk under the test's own root and come back through LoadAnimation, so these
  // tests cover the file path as well as the drawing. The caller owns the returned set and
  // releases it with FreeBlock.
  uint8_t* Load(const char* name, const Bytes& bytes, int kind) {
    WriteFixtureFile(Root(), name, bytes);
    uint8_t* set = nullptr;
    LoadAnimation(name, &set, kind);
    return set;
  }
};

// A w x 1 frame whose pixel x is `base + x`.
FixtureFrame Ramp(int w, uint16_t base) {
  // The alpha list stays empty here; a test that needs alpha fills it in. With distinct pixel
  // values, a drawn pixel tells which source column it was read from.
  FixtureFrame f;
  f.width = w;
  f.height = 1;
  for (int x = 0; x < w; x++) f.pixels.push_back(uint16_t(base + x));
  return f;
}

TEST(PackedAlpha, PacksAlphaIntoBitFifteenAndNibbles) {
  std::vector<uint16_t> colour = {0x8001, 0x0002, 0x8003, 0x0004, 0x0005};
  // An alpha picture is an ordinary colour picture. Equal channels give that value as alpha, and
  // the red-only pixel gives 10, which is 31 / 3 rounded down.
  std::vector<uint16_t> alpha = {0x7FFF, Grey(16), Grey(15), RGB(31, 0, 0), 0};  // alpha 31 16 15 10 0
  Image c = {colour.data(), 5, 1, 0, 0, 0}, a = {alpha.data(), 5, 1, 0, 0, 0};
  uint16_t* packed = PackAlpha(&c, &a);
  // Five pixels take 5 x 2 = 10 bytes of colour, then five nibbles rounded up to 3 bytes, 13 in
  // all.
  uint8_t bytes[13];
  std::memcpy(bytes, packed, sizeof bytes);
  uint16_t px[5];
  std::memcpy(px, bytes, 10);
  // Bit 15 of the packed colour is the top bit of the five-bit alpha, and the source's own bit 15
  // is lost. Alpha 16 turns 0x0002 into 0x8002, while alpha 15 turns 0x8003 into 0x0003.
  EXPECT_EQ(px[0], 0x8001);
  EXPECT_EQ(px[1], 0x8002);
  EXPECT_EQ(px[2], 0x0003);
  EXPECT_EQ(px[3], 0x0004);
  EXPECT_EQ(px[4], 0x0005);
  EXPECT_EQ(bytes[10], 0xF0);  // pixels 0 and 1: nibbles 15 and 0
  // The low nibble is pixel 3's alpha, 10, so the byte reads 0xFA. Pixel 4 then has the high
  // nibble of the last byte to itself.
  EXPECT_EQ(bytes[11], 0xFA);  // pixel 2 in the high nibble of the second byte
  EXPECT_EQ(bytes[12], 0x00);
  // An odd count rounds the nibbles up: 3 pixels need 6 bytes of colour and 2 of alpha.
  EXPECT_EQ(PackedAlphaBytes(3), 8u);
  FreeBlock(&packed);
}

TEST(PackedAlpha, BlendsThroughTheAlphaTable) {
  EnsureAlphaTable();
  EXPECT_EQ(AlphaTable[16][31], 16);
  EXPECT_EQ(AlphaTable[15][0], 0);
  struct Case { uint16_t alphaPixel, source, background, expected; };
  // Alpha 10 of red over green shows both halves of the blend: red is 31 x 10 / 31 = 10 and green
  // is 31 x 21 / 31 = 21. The third case sets bit 15 in the source and expects it gone from the
  // result.
  const Case cases[] = {
      {Grey(16), RGB(31, 31, 31), 0, RGB(16, 16, 16)},
      {0x7FFF, RGB(3, 9, 27), RGB(31, 31, 31), RGB(3, 9, 27)},
      {0x7FFF, 0x8000 | RGB(3, 9, 27), 0, RGB(3, 9, 27)},
      {0, RGB(31, 31, 31), RGB(4, 5, 6), RGB(4, 5, 6)},
      {Grey(10), RGB(31, 0, 0), RGB(0, 31, 0), RGB(10, 21, 0)},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> colour = {c.source}, alpha = {c.alphaPixel};
    Image ci = {colour.data(), 1, 1, 0, 0, 0}, ai = {alpha.data(), 1, 1, 0, 0, 0};
    // The packed image borrows the size fields of ci but gets a pixel block of its own. Only that
    // block goes to FreeBlock; the other pixels belong to the vectors.
    Image packed = ci;
    packed.pixels = PackAlpha(&ci, &ai);
    std::vector<uint16_t> screen(4, c.background);
    Screen = {screen.data(), screen.data(), 2, 2};
    SetClipRect(0, 0, 2, 2);
    // Drawn at (1, 1) on a 2 x 2 Screen, the single pixel lands at index 3, so index 0 can show
    // that nothing else was touched.
    DrawAlphaImage(&packed, 1, 1);
    EXPECT_EQ(screen[3], c.expected) << std::hex << c.alphaPixel << " " << c.source;
    EXPECT_EQ(screen[0], c.background);
    EXPECT_EQ(packed.lastX, 1);
    FreeBlock(&packed.pixels);
  }
  // Alpha 0 writes nothing, drawn as it stands or stretched: a Screen pixel keeps even its bit 15.
  std::vector<uint16_t> colour(4, RGB(31, 0, 0)), alpha(4, 0);
  // Only the bottom right pixel is opaque. Drawn as it stands it falls on (1, 1), index 5 of the 4
  // x 4 Screen; stretched to double size it covers columns and rows 2 and 3.
  alpha[3] = 0x7FFF;
  Image ci = {colour.data(), 2, 2, 0, 0, 0}, ai = {alpha.data(), 2, 2, 0, 0, 0};
  Image packed = ci;
  packed.pixels = PackAlpha(&ci, &ai);
  for (int stretched = 0; stretched < 2; stretched++) {
    // The background has bit 15 set, a bit that blended results do not carry, so a pixel that was
    // rewritten with its own colour would still be noticed.
    std::vector<uint16_t> screen(16, 0x8123);
    Screen = {screen.data(), screen.data(), 4, 4};
    SetClipRect(0, 0, 4, 4);
    if (stretched) DrawAlphaImageScaled(&packed, 0, 0, 4, 4);
    else DrawAlphaImage(&packed, 0, 0);
    for (int i = 0; i < 16; i++) {
      const bool opaque = stretched ? (i % 4 >= 2 && i / 4 >= 2) : i == 5;
      EXPECT_EQ(screen[i], opaque ? RGB(31, 0, 0) : 0x8123) << stretched << " at " << i;
    }
  }
  FreeBlock(&packed.pixels);
}

TEST(PackedAlpha, EveryAlphaAndChannelMatchesTheTable) {
  // Pixel (c, a) of a 32 x 32 picture has grey c and alpha a, drawn over black and (colour 0) over grey c.
  std::vector<uint16_t> colour, alpha, black;
  // Alpha is the outer loop, so pixel (c, a) sits at index a * 32 + c, the index the checks below
  // use.
  for (int a = 0; a < 32; a++)
    for (int c = 0; c < 32; c++) {
      colour.push_back(Grey(c));
      black.push_back(0);
      alpha.push_back(Grey(a));
    }
  Image ci = {colour.data(), 32, 32, 0, 0, 0}, bi = {black.data(), 32, 32, 0, 0, 0}, ai = {alpha.data(), 32, 32, 0, 0, 0};
  Image overBlack = ci, overGrey = bi;
  overBlack.pixels = PackAlpha(&ci, &ai);
  overGrey.pixels = PackAlpha(&bi, &ai);
  // screenB starts as a copy of the greys. Drawing black over it leaves only the background's
  // share, so it tests the 31 - a side of the blend, while screenA over black tests the source's
  // share.
  std::vector<uint16_t> screenA(32 * 32, 0), screenB = colour;
  Screen = {screenA.data(), screenA.data(), 32, 32};
  // This clip serves both draws, since the second Screen has the same 32 x 32 size.
  SetClipRect(0, 0, 32, 32);
  DrawAlphaImage(&overBlack, 0, 0);
  Screen = {screenB.data(), screenB.data(), 32, 32};
  DrawAlphaImage(&overGrey, 0, 0);
  EnsureAlphaTable();
  for (int a = 0; a < 32; a++)
    for (int c = 0; c < 32; c++) {
      // The division truncates, and each share is truncated separately: for a = 16 and c = 20 the
      // source share is 320 / 31 = 10 and the background share is 300 / 31 = 9.
      ASSERT_EQ(AlphaTable[a][c], (a * c) / 31);
      ASSERT_EQ(screenA[a * 32 + c], Grey(AlphaTable[a][c])) << a << " " << c;
      ASSERT_EQ(screenB[a * 32 + c], Grey(AlphaTable[31 - a][c])) << a << " " << c;
    }
  FreeBlock(&overBlack.pixels);
  FreeBlock(&overGrey.pixels);
}

using SpritesDeathTest = Sprites;

// The copy works at an unaligned offset, but the caller must leave four bytes between `at` and the
// end of the vector.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

TEST(SpriteSetCheck, WorkStaysWithinTheFileWhateverTheOffsetsShare) {
  // 60,000 offsets that all name one 1024 x 1024 paletted frame: the frame is checked once.
  constexpr uint32_t kShared = 60000, kSide = 1024;
  // In order: the count word, 60,000 offsets, width and height, a two-byte colour count with one
  // two-byte colour, then one index byte per pixel.
  Bytes shared(4 + 4 * size_t(kShared) + 8 + 4 + size_t(kSide) * kSide, 0);
  const uint32_t frame = 4 + 4 * kShared;
  // The top bits of the count word are flags for the kind of set, and the number of frames sits
  // below them.
  Put32(shared, 0, kShared | kSpritePaletted);
  for (uint32_t i = 0; i < kShared; i++) Put32(shared, 4 + 4 * size_t(i), frame);
  Put32(shared, frame, kSide);
  Put32(shared, frame + 4, kSide);
  shared[frame + 8] = 1;  // one colour, 0x0000; every index 0
  const char* reason = nullptr;
  uint64_t checked = 0;
  EXPECT_EQ(ValidateSpriteSet(shared.data(), shared.size(), 0, 1, &reason, &checked), 1) << reason;
  // The counter comes to 1,048,576, one frame's worth of index bytes, rather than 60,000 times
  // that.
  EXPECT_EQ(checked, uint64_t(kSide) * kSide);
  shared[shared.size() - 1] = 1;  // an index past the one colour: found, though 60,000 offsets name it
  EXPECT_EQ(ValidateSpriteSet(shared.data(), shared.size(), 0, 1, &reason, &checked), 0);
  EXPECT_STREQ(reason, "colour index beyond the frame's palette");

  // Distinct compressed frames every 8 bytes, each record read as the stream of the ones after it:
  // 800 x 600 frames whose walks run through the next 343 records (runs of 800 and 600 pixels each).
  // Each walk alone fits; together they would read the file hundreds of times over.
  constexpr uint32_t kDistinct = 20000;
  // The offset table ends at byte 80,004. Each record is just a width and a height, eight bytes,
  // with no pixel stream of its own, so a frame's stream begins at the next record. One record
  // yields 800 + 600 = 1,400 pixels, and 480,000 / 1,400 is a little under 343.
  Bytes chained(4 + 4 * size_t(kDistinct) + 8 * size_t(kDistinct) + 2, 0);
  Put32(chained, 0, kDistinct | kSpriteCompressed);
  for (uint32_t k = 0; k < kDistinct; k++) {
    const uint32_t at = 4 + 4 * kDistinct + 8 * k;
    Put32(chained, 4 + 4 * size_t(k), at);
    Put32(chained, at, 800);      // words 0x0320 0x0000: a run of 800 pixels
    Put32(chained, at + 4, 600);  // words 0x0258 0x0000: a run of 600
  }
  chained[chained.size() - 2] = chained[chained.size() - 1] = 0xFF;
  EXPECT_EQ(ValidateSpriteSet(chained.data(), chained.size(), 0, 0, &reason, &checked), 0);
  EXPECT_STREQ(reason, "frames overlap one another");
  // This is the bound that matters: even for a refused set, the work counted stays within the size
  // of the file.
  EXPECT_LE(checked, chained.size());
  // The first frame by itself is a sound set.
  Put32(chained, 0, 1 | kSpriteCompressed);
  // Only the count word has changed. The other records are now no more than stream bytes for frame
  // 0, which shows that the refusal above was about frames sharing bytes and not about any single
  // walk.
  EXPECT_EQ(ValidateSpriteSet(chained.data(), chained.size(), 0, 0, &reason, &checked), 1) << reason;
}

// The check and the loader judge the same bytes: what the set describes, not what follows it.
TEST_F(SpritesDeathTest, TheCheckRefusesWhatTheLoaderWouldRefuseInTheSameWords) {
  // The fixture has to be longer than 118 bytes, as the second case cuts it there to drop the
  // tail. The same refusal for both shows that the tail plays no part in the verdict.
  const Bytes found = OverlappingTwinWithTail();
  Bytes loadable = MakePalettedSet({SolidFrame(3, 2, 0x1234, 0x7FFF)}, false);
  loadable.insert(loadable.end(), 77, 0xEE);  // bytes after the set, never read
  struct Case {
    const char* what;
    Bytes bytes;
    const char* refusal;  // null: the set loads
  } cases[] = {
      {"the input fuzzing found", found, "frames overlap one another"},
      {"the same cut where its set ends", Bytes(found.begin(), found.begin() + 118), "frames overlap one another"},
      {"a set followed by bytes it does not describe", loadable, nullptr},
  };
  // The plain set is sound, so a fatal exit below can only come from the .s16 twin that the loader
  // picks in its place.
  WriteFixtureFile(Root(), "data\\a\\flame.ani", MakeSpriteSet({SolidFrame(1, 1, 1, 1)}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* reason = nullptr;
    EXPECT_EQ(ValidateSpriteSet(c.bytes.data(), c.bytes.size(), 0, 1, &reason), c.refusal ? 0 : 1) << reason;
    WriteFixtureFile(Root(), "data\\a\\flame.s16", c.bytes);
    uint8_t* set = nullptr;
    if (c.refusal) {
      EXPECT_STREQ(reason, c.refusal);
      // The load runs in a child process, so its exit does not end the test and set stays null
      // here. The bare dots in the pattern match either kind of path separator.
      EXPECT_EXIT(LoadAnimation("data\\a\\flame.ani", &set, 0), ::testing::ExitedWithCode(1),
                  std::string("Bad Anim File data.a.flame\\.S16: ") + c.refusal);
    } else {
      LoadAnimation("data\\a\\flame.ani", &set, 0);
      EXPECT_EQ(SpriteFrameCount(set), 1);
      FreeBlock(&set);
    }
  }
}

TEST_F(Sprites, FrameNumbersWrapAndOddWidthsCentreRoundingDown) {
  std::vector<FixtureFrame> frames;
  // Each frame has its own colour, 100 + k, so one pixel is enough to tell which frame was drawn.
  for (int k = 0; k < 4; k++) frames.push_back(SolidFrame(5, 3, uint16_t(100 + k), uint16_t(100 + k)));
  uint8_t* set = Load("data\\anims\\four.ani", MakeSpriteSet(frames), 0);
  EXPECT_EQ(SpriteFrameCount(set), 4);
  // Frame 6 of 4 wraps to 6 - 4 = 2. The left edge is 100 - 5 / 2 = 98 and the top is 50 - 3 / 2 =
  // 49, so the frame covers columns 98 to 102 and rows 49 to 51.
  DrawSpriteFrame(set, 100, 50, 6, 1.0f, 0);
  EXPECT_EQ(At(97, 50), 0);
  EXPECT_EQ(At(98, 49), 102);  // frame 2, from x 98 and y 49
  EXPECT_EQ(At(102, 51), 102);
  EXPECT_EQ(At(103, 50), 0);
  EXPECT_EQ(At(100, 52), 0);
  FreeBlock(&set);
}

TEST_F(Sprites, ScaledSizeIsTheTruncated32BitFloatProduct) {
  struct Case { int w, h; float scale; int sw, sh; };
  const Case cases[] = {
      {5, 3, 1.4f, 7, 4},    // 5 x 1.4f rounds to 7.0f; in double it is 6.9999999
      {10, 2, 0.7f, 7, 1},   // 10 x 0.7f likewise
      {4, 4, 1.0f, 4, 4},
      {8, 2, 2.5f, 20, 5},
      {3, 3, 0.34f, 1, 1},
      {5, 1, 0.5f, 0, 0},    // 0.5 rows: nothing drawn
  };
  for (const Case& c : cases) {
    uint8_t* set = Load("data\\a\\size.ani", MakeSpriteSet({SolidFrame(c.w, c.h, 1, 1)}), 0);
    Fill(0);
    DrawSpriteFrame(set, 50, 30, 0, c.scale, 0);
    // left and top start just past the canvas so that the first drawn pixel replaces them.
    int drawn = 0, left = 120, top = 60;
    for (int y = 0; y < 60; y++)
      for (int x = 0; x < 120; x++)
        if (At(x, y)) {
          drawn++;
          left = std::min(left, x);
          top = std::min(top, y);
        }
    EXPECT_EQ(drawn, c.sw * c.sh) << c.w << " x " << c.scale;
    FreeBlock(&set);
    // With nothing drawn, left and top still hold their starting values, so the position checks
    // would mean nothing.
    if (drawn == 0) continue;
    // For 5 x 3 at 1.4 the scaled size is 7 x 4, so the corner is at 50 - 7 / 2 = 47 and 30 - 4 /
    // 2 = 28. Centring uses the scaled size, not the stored one.
    EXPECT_EQ(left, 50 - c.sw / 2) << c.w << " x " << c.scale;
    EXPECT_EQ(top, 30 - c.sh / 2) << c.w << " x " << c.scale;
    EXPECT_EQ(At(left + c.sw - 1, top + c.sh - 1), 1) << c.w << " x " << c.scale;
  }
}

TEST_F(Sprites, EveryFrameKindStartsClippedColumnsAtTheClippedDistance) {
  FixtureFrame ramp = Ramp(8, 40);
  // Full alpha throughout makes the alpha kinds draw exactly what the plain ones do, so one set of
  // expected values serves all six cases. The 0x7FFF frame in pair does the same for kinds 2 and
  // 3.
  ramp.alpha.assign(8, 31);
  std::vector<FixtureFrame> pair = {ramp, SolidFrame(8, 1, 0x7FFF, 0x7FFF)};
  struct Case { const char* name; Bytes bytes; int kind; };
  const Case cases[] = {
      {"data\\a\\plain.ani", MakeSpriteSet({ramp}), 0},
      {"data\\a\\packed.ani", MakeSpriteSet({ramp}, true), 0},
      {"data\\a\\alpha.ani", MakeSpriteSet(pair), 2},
      {"data\\a\\calpha.ani", MakeSpriteSet(pair, true), 3},
      {"data\\a\\pal.s16", MakePalettedSet({ramp}, false), 0},
      {"data\\a\\palalpha.s16", MakePalettedSet({ramp}, true), 2},
  };
  for (const Case& c : cases) {
    Fill(0);
    // The kind given at load is given again at each draw, because kinds 2 and 3 hold packed alpha
    // that has to be drawn as such.
    uint8_t* set = Load(c.name, c.bytes, c.kind);
    SetClipRect(10, 0, 100, 60);
    DrawSpriteFrame(set, 11, 5, 0, 1.0f, c.kind);  // x0 = 7: three columns left of the clip
    EXPECT_EQ(At(9, 5), 0) << c.name;
    // Ramp pixel 3 is 40 + 3 = 43. The last one, 47, falls on column 7 + 7 = 14, so column 15 is
    // background again.
    EXPECT_EQ(At(10, 5), 43) << c.name;
    EXPECT_EQ(At(14, 5), 47) << c.name;
    EXPECT_EQ(At(15, 5), 0) << c.name;
    // Scaled twice as wide, x0 = 11 - 8 = 3: column 10 samples source (10 - 3) / 2 = 3.
    Fill(0);
    DrawSpriteFrame(set, 11, 5, 0, 2.0f, c.kind);
    EXPECT_EQ(At(10, 5), 43) << c.name;
    // Column 11 samples (11 - 3) / 2 = 4, giving 44, and column 18 samples (18 - 3) / 2 = 7, the
    // last pixel. Sixteen columns from 3 end at 18.
    EXPECT_EQ(At(11, 5), 44) << c.name;
    EXPECT_EQ(At(18, 5), 47) << c.name;
    EXPECT_EQ(At(19, 5), 0) << c.name;
    EXPECT_EQ(At(12, 4), 44) << c.name;  // two rows tall now: y0 = 4
    Fill(0);
    DrawSpriteFrame(set, 11, 5, 0, 0.1f, c.kind);  // 0 pixels wide: nothing
    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), long(frame.size())) << c.name;
    FreeBlock(&set);
  }
}

TEST_F(Sprites, CompressedFramesAreTimed) {
  TimerDisplay = 1;
  uint8_t* set = Load("data\\a\\c.ani", MakeSpriteSet({Ramp(4, 1)}, true), 0);
  // Counted after the load, so the set itself is included and only blocks left over from the draw
  // could change the number.
  int blocks = LiveBlockCount();
  DrawSpriteFrame(set, 50, 5, 0, 1.0f, 0);
  EXPECT_STREQ(FrameTimers[24].label, "Compressed Objects");
  EXPECT_EQ(LiveBlockCount(), blocks) << "the expansion block is released";
  EXPECT_EQ(At(48, 5), 1);
  FreeBlock(&set);
  // TimerDisplay is global, so it goes back to 0 for the tests that follow.
  TimerDisplay = 0;
}

TEST_F(Sprites, CompressedFramesDrawAsTheirPlainPixels) {
  // 40 x 30 with every pixel distinct; only the rows a draw shows are expanded.
  FixtureFrame f;
  f.width = 40;
  f.height = 30;
  // The values run from 1 to 1200, so none of them equals the 0 background and a row or column out
  // of place changes the picture.
  for (int i = 0; i < 40 * 30; i++) f.pixels.push_back(uint16_t(i % 7 ? 1 + i : 1 + i / 7 * 7));
  uint8_t* plain = Load("data\\a\\p.ani", MakeSpriteSet({f}), 0);
  uint8_t* packed = Load("data\\a\\c.ani", MakeSpriteSet({f}, true), 0);
  struct Case { int x, y; float scale; int clipTop, clipBottom; };
  // The cases cut the frame in different places. At y 5 the top is 5 - 15 = -10, so ten rows are
  // lost above; at y 50 five are lost below. Clip rows 22 to 24 show source rows 7 to 9, and the
  // last case leaves only row 29, on Screen row 44.
  const Case cases[] = {{60, 30, 1.0f, 0, 60}, {60, 5, 1.0f, 0, 60}, {60, 50, 1.0f, 0, 60},
                        {30, 30, 1.0f, 22, 25}, {60, 30, 2.5f, 10, 40}, {60, 30, 0.5f, 0, 60},
                        {60, 58, 1.7f, 0, 60}, {60, 30, 1.0f, 44, 60}};
  for (const Case& c : cases) {
    SetClipRect(0, c.clipTop, 120, c.clipBottom);
    Fill(0);
    DrawSpriteFrame(plain, c.x, c.y, 0, c.scale, 0);
    // This must be a copy, since the compressed draw reuses frame.
    const std::vector<uint16_t> expected = frame;
    Fill(0);
    DrawSpriteFrame(packed, c.x, c.y, 0, c.scale, 0);
    EXPECT_EQ(frame, expected) << c.y << " x " << c.scale << " clip " << c.clipTop;
  }
  FreeBlock(&plain);
  FreeBlock(&packed);
}

TEST_F(Sprites, AlphaConversionsPairFrames) {
  // Kind 2: colour, alpha, colour, alpha, and an odd fifth frame that is dropped.
  std::vector<FixtureFrame> five = {SolidFrame(2, 1, 10, 10), SolidFrame(2, 1, 0x7FFF, 0x7FFF),
                                    SolidFrame(2, 1, 20, 20), SolidFrame(2, 1, Grey(16), Grey(16)),
                                    SolidFrame(2, 1, 30, 30)};
  uint8_t* two = Load("data\\a\\five.ani", MakeSpriteSet(five), 2);
  EXPECT_EQ(SpriteFrameCount(two), 2);
  // Each draw goes to its own row, so the earlier results stay out of the way. A frame 2 wide
  // centred on 10 starts at column 9.
  DrawSpriteFrame(two, 10, 1, 0, 1.0f, 2);
  EXPECT_EQ(At(9, 1), 10);
  DrawSpriteFrame(two, 10, 3, 1, 1.0f, 2);
  EXPECT_EQ(At(9, 3), uint16_t((20 & 31) * 16 / 31));  // alpha 16 of blue 20 over black
  DrawSpriteFrame(two, 10, 5, 2, 1.0f, 2);             // frame 2 wraps to 0
  EXPECT_EQ(At(9, 5), 10);
  FreeBlock(&two);

  // Kind 3: frame 0's colours with the alpha of every later frame.
  std::vector<FixtureFrame> four = {SolidFrame(2, 1, RGB(31, 31, 31), RGB(31, 31, 31)),
                                    SolidFrame(2, 1, 0x7FFF, 0x7FFF), SolidFrame(2, 1, Grey(16), Grey(16)),
                                    SolidFrame(2, 1, 0, 0)};
  // Four stored frames give three drawable ones, because frame 0 only supplies colour. White at
  // alpha 31, 16 and 0 over black gives white, Grey(16) and untouched background.
  uint8_t* three = Load("data\\a\\four.ani", MakeSpriteSet(four, true), 3);
  EXPECT_EQ(SpriteFrameCount(three), 3);
  const uint16_t expected[3] = {RGB(31, 31, 31), Grey(16), 0};
  for (int k = 0; k < 3; k++) {
    DrawSpriteFrame(three, 10, 10 + k, k, 1.0f, 3);
    EXPECT_EQ(At(9, 10 + k), expected[k]) << k;
  }
  FreeBlock(&three);
}

TEST_F(Sprites, PalettedTwinIsPreferredWithoutConversion) {
  FixtureFrame f = SolidFrame(3, 1, RGB(31, 0, 0), RGB(0, 0, 31));
  f.alpha = {31, 16, 0};
  Bytes twin = MakePalettedSet({f}, true);
  WriteFixtureFile(Root(), "data\\a\\fire.S16", twin);
  // A single frame cannot be converted as kind 2, so the load succeeding at all already shows that
  // the twin was taken.
  uint8_t* set = Load("data\\a\\fire.ani", MakeSpriteSet({SolidFrame(3, 1, 1, 1)}), 2);  // not an alpha set
  // Equal bytes show that a paletted set keeps its stored form in memory, with no packing step
  // even for an alpha kind.
  EXPECT_EQ(std::memcmp(set, twin.data(), twin.size()), 0);
  Fill(RGB(0, 31, 0));
  DrawSpriteFrame(set, 21, 1, 0, 1.0f, 2);
  EXPECT_EQ(At(20, 1), RGB(31, 0, 0));
  EXPECT_EQ(At(21, 1), RGB(0, 15, 16));  // alpha 16: T[15][31] + T[16][0], T[15][0] + T[16][31]
  EXPECT_EQ(At(22, 1), RGB(0, 31, 0));
  FreeBlock(&set);
  // A paletted set under the plain name is used as it stands too: it is never converted.
  uint8_t* plain = Load("data\\a\\ember.ani", twin, 3);
  EXPECT_EQ(std::memcmp(plain, twin.data(), twin.size()), 0);
  FreeBlock(&plain);
}

TEST_F(SpritesDeathTest, MissingAndCorruptSetsAreFatal) {
  uint8_t* set = nullptr;
  EXPECT_EXIT(LoadAnimation("data\\a\\gone.ani", &set, 0), ::testing::ExitedWithCode(1),
              "Bad Anim Filename\n.*gone");
  // The patches below rely on this layout: count at byte 0, the one offset at 4, width at 8,
  // height at 12 and four two-byte pixels from 16, 24 bytes in all.
  Bytes good = MakeSpriteSet({SolidFrame(2, 2, 1, 2)});
  // Each call starts from a fresh copy of good and overwrites one word, so each patched case has a
  // single defect to report.
  auto patched = [&](size_t at, uint32_t v) {
    Bytes b = good;
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  FixtureFrame pal = SolidFrame(2, 1, 5, 6);
  Bytes badIndex = MakePalettedSet({pal}, false);
  badIndex.back() = 2;  // only colours 0 and 1 exist
  Bytes manyColours = MakePalettedSet({pal}, false);
  // The frame starts at byte 8, so its colour count is at 16, low byte first. Bytes 0 and 1 make
  // 0x0100 = 256, one more than the limit.
  manyColours[16] = 0;  // colour count 0x100
  manyColours[17] = 1;
  // 32 is the first value past the five-bit alpha range, and 31 beside it is still valid.
  pal.alpha = {31, 32};
  Bytes badAlpha = MakePalettedSet({pal}, true);
  Bytes overrun = MakeSpriteSet({SolidFrame(4, 4, 1, 2)}, true);
  // Dropping the last four bytes cuts the stream short while the size fields still promise 4 x 4
  // pixels.
  overrun.resize(overrun.size() - 4);
  struct Case { Bytes bytes; int kind; const char* message; };
  // Several cases sit right at a limit: 801 and 601 are one past the screen size, and the file one
  // byte short lacks half a pixel. A count of 1000 would need 4,000 bytes of offsets in a 24-byte
  // file.
  const Case cases[] = {
      {Bytes{1, 0}, 0, "shorter than its header"},
      {patched(0, 0), 0, "no frames"},
      {patched(0, 1000), 0, "frame count points past"},
      {patched(0, 0xC0000001u), 0, "both compressed and paletted"},
      {patched(4, 5000), 0, "offset points outside"},
      {patched(8, uint32_t(-2)), 0, "negative frame size"},
      {patched(8, 0x01000000), 0, "too large"},
      {Bytes(good.begin(), good.end() - 1), 0, "shorter than width x height"},
      {overrun, 0, "compressed frame runs past"},
      {MakeSpriteSet({SolidFrame(801, 1, 1, 1)}, true), 0, "larger than the 800 x 600 screen"},
      {MakeSpriteSet({SolidFrame(1, 601, 1, 1)}, true), 0, "larger than the 800 x 600 screen"},
      // 1 x 1: an empty run before the pixel's run takes more words than one pixel needs.
      {Bytes{1, 0, 0, 0x80, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0x34, 0x12, 0xFF, 0xFF}, 0,
       "stream longer than its pixels need"},
      {good, 2, "needs a colour and an alpha frame"},
      {MakeSpriteSet({SolidFrame(2, 2, 1, 1), SolidFrame(2, 1, 1, 1)}), 2, "differ in size"},
      {badIndex, 0, "index beyond"},
      {manyColours, 0, "more than 255 colours"},
      {badAlpha, 2, "alpha value above 31"},
  };
  for (const Case& c : cases) {
    // The same name is overwritten for each case, and no .s16 twin is written beside it, so it is
    // this file that gets judged.
    WriteFixtureFile(Root(), "data\\a\\bad.ani", c.bytes);
    EXPECT_EXIT(LoadAnimation("data\\a\\bad.ani", &set, c.kind), ::testing::ExitedWithCode(1),
                std::string("Bad Anim File data.a.bad\\.ani: .*") + c.message)
        << c.message;
  }
}

}  // namespace
