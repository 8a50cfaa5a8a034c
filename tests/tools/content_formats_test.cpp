// Tests of the content tools' file writers: word runs, TGA/TGC, sprite sets and paletted twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "image16.h"
#include "sprite_sets.h"

namespace {

std::vector<uint16_t> Expand(const std::vector<uint16_t>& stream, size_t n, bool* ok) {
  std::vector<uint16_t> out(n + 4, 0xABCD);
  size_t got = ExpandWordRuns(stream.data(), stream.size(), out.data(), n, ok);
  out.resize(got);
  return out;
}

TEST(WordRuns, RoundTripsAndKeepsPacketLimits) {
  struct Case { const char* name; std::vector<uint16_t> values; };
  std::vector<Case> cases = {
      {"empty", {}},
      {"single", {7}},
      {"pair", {5, 5}},
      {"triple", {5, 5, 5}},
      {"mixed", {1, 2, 2, 3, 3, 3, 4, 0xFFFF, 0xFFFF, 0xFFFF, 0x8000, 9}},
      {"long repeat", std::vector<uint16_t>(70000, 0x7FFF)},
      {"long literal", {}},
  };
  cases.back().values.resize(70001);
  std::iota(cases.back().values.begin(), cases.back().values.end(), uint16_t(0));
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> s = EncodeWordRuns(c.values.data(), c.values.size());
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back(), 0xFFFF);
    // Walk the packets: no control word other than the last is the terminator.
    size_t p = 0;
    while (s[p] != 0xFFFF) {
      size_t n = s[p] & 0x7FFF;
      if (s[p] & 0x8000) { EXPECT_LE(n, 32766u); p += 1 + n; }
      else { p += 2; }
      ASSERT_LT(p, s.size());
    }
    EXPECT_EQ(p, s.size() - 1);
    bool ok;
    EXPECT_EQ(Expand(s, c.values.size(), &ok), c.values);
    EXPECT_TRUE(ok);
  }
  // Runs compress: 70000 equal values take three packets.
  EXPECT_LE(EncodeWordRuns(cases[5].values.data(), 70000).size(), 7u);
}

TEST(WordRuns, ExpansionStopsAtBrokenOrOversizedStreams) {
  bool ok;
  // literal of 5 with only 2 words present
  EXPECT_TRUE(Expand({0x8005, 1, 2}, 10, &ok).empty());
  EXPECT_FALSE(ok);
  // repeat run larger than the output
  EXPECT_TRUE(Expand({100, 3, 0xFFFF}, 10, &ok).empty());
  EXPECT_FALSE(ok);
  // zero-length packets are legal
  EXPECT_EQ(Expand({0, 9, 0x8000, 2, 4, 0xFFFF}, 2, &ok), (std::vector<uint16_t>{4, 4}));
  EXPECT_TRUE(ok);
}

TEST(TgaFiles, TwinDecodesToTheSamePixelsAndOrientationIsHonoured) {
  Image16 img(5, 3);
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint16_t(i % 4 == 0 ? 0x8000 | i : 0x1234);
  Image16 back;
  std::string err;
  ASSERT_TRUE(DecodeTga(TgaBytes(img), &back, &err)) << err;
  EXPECT_EQ(back.pixels, img.pixels);
  ASSERT_TRUE(DecodeTgc(TgcBytes(img), &back, &err)) << err;
  EXPECT_EQ(back.pixels, img.pixels);
  // the same picture stored bottom-up
  std::vector<uint8_t> b = TgaBytes(img);
  b[17] &= ~0x20;
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 5; ++x) {
      uint16_t v = img.at(x, 2 - r);
      b[18 + 2 * (r * 5 + x)] = uint8_t(v);
      b[19 + 2 * (r * 5 + x)] = uint8_t(v >> 8);
    }
  ASSERT_TRUE(DecodeTga(b, &back, &err)) << err;
  EXPECT_EQ(back.pixels, img.pixels);
  // truncations are refused
  for (size_t cut : {size_t(0), size_t(17), b.size() - 1}) {
    std::vector<uint8_t> t(b.begin(), b.begin() + long(cut));
    EXPECT_FALSE(DecodeTga(t, &back, &err)) << cut;
  }
  std::vector<uint8_t> tgc = TgcBytes(img);
  tgc.resize(tgc.size() - 2);  // lose the terminator
  EXPECT_FALSE(DecodeTgc(tgc, &back, &err));
  // a header far larger than its stream could fill is refused before anything is allocated
  std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x01, 0x00, 0xFF, 0xFF};
  EXPECT_FALSE(DecodeTgc(huge, &back, &err));
  std::vector<uint8_t> hugeTga(18, 0);
  hugeTga[2] = 10; hugeTga[12] = hugeTga[13] = hugeTga[14] = hugeTga[15] = 0xFF; hugeTga[16] = 24;
  for (int k = 0; k < 8; ++k) { hugeTga.push_back(0xFF); hugeTga.push_back(1); hugeTga.push_back(2); hugeTga.push_back(3); }
  EXPECT_FALSE(DecodeTga(hugeTga, &back, &err));
}

TEST(TgaFiles, ReadsRunLengthTrueColour) {
  // 3 x 1, 24-bit type 10: one repeat packet of two pixels and one raw pixel
  std::vector<uint8_t> b(18, 0);
  b[2] = 10; b[12] = 3; b[14] = 1; b[16] = 24; b[17] = 0x20;
  for (int v : {0x81, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x08, 0xF8}) b.push_back(uint8_t(v));
  Image16 img;
  std::string err;
  ASSERT_TRUE(DecodeTga(b, &img, &err)) << err;
  EXPECT_EQ(img.pixels, (std::vector<uint16_t>{0x001F, 0x001F, 0x7C20}));
}

Image16 Gradient(int w, int h) {
  Image16 img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y) = uint16_t(((x % 32) << 10) | ((y % 32) << 5) | ((x + y) % 32));
  return img;
}

TEST(SpriteSets, PlainAndCompressedSetsParseBack) {
  std::vector<Image16> frames = {Gradient(7, 5), Image16(3, 9, 0x4210)};
  for (bool compressed : {false, true}) {
    SpriteSetInfo info;
    std::string err;
    ASSERT_TRUE(ParseSpriteSet(SpriteSetBytes(frames, compressed), 0, &info, &err)) << err;
    EXPECT_EQ(info.compressed, compressed);
    ASSERT_EQ(info.frames.size(), 2u);
    EXPECT_EQ(info.frames[0].pixels, frames[0].pixels);
    EXPECT_EQ(info.frames[1].pixels, frames[1].pixels);
  }
}

TEST(SpriteSets, CorruptSetsAreRefused) {
  std::vector<uint8_t> good = SpriteSetBytes({Gradient(4, 4), Gradient(4, 4)}, true);
  SpriteSetInfo info;
  std::string err;
  std::vector<std::vector<uint8_t>> bad;
  bad.emplace_back(good.begin(), good.begin() + 3);             // no header
  bad.emplace_back(good.begin(), good.begin() + 10);            // offset table cut
  bad.emplace_back(good.begin(), good.end() - 3);               // last stream cut
  bad.push_back(good); bad.back()[0] = 0xFF; bad.back()[1] = 0xFF;  // huge frame count
  bad.push_back(good); bad.back()[4] = 0xF0;                    // first offset out of range
  bad.push_back(good); bad.back()[3] |= 0x40;                   // both flags
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(ParseSpriteSet(bad[i], 0, &info, &err)) << i;
}

TEST(SpriteSets, PalettedTwinsQuantiseAndCarryAlpha) {
  Image16 many = Gradient(40, 40);  // about a thousand colours
  Image16 alpha(40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) { int a = x < 10 ? 0 : std::min(31, x - 9); alpha.at(x, y) = uint16_t(a << 10 | a << 5 | a); }
  for (bool withAlpha : {false, true}) {
    SCOPED_TRACE(withAlpha);
    int quantised = 0;
    std::vector<uint8_t> bytes = S16Bytes({many}, withAlpha ? std::vector<Image16>{alpha} : std::vector<Image16>{}, &quantised);
    EXPECT_EQ(quantised, 1);
    SpriteSetInfo info;
    std::string err;
    ASSERT_TRUE(ParseSpriteSet(bytes, withAlpha ? 1 : 0, &info, &err)) << err;
    ASSERT_TRUE(info.paletted);
    ASSERT_EQ(info.frames.size(), 1u);
    int c = info.colourCounts[0];
    EXPECT_LE(c, 255);
    // palette ascending, bit 15 clear
    std::vector<uint16_t> colours;
    for (int k = 0; k < c; ++k) colours.push_back(uint16_t(bytes[18 + 2 * k] | bytes[19 + 2 * k] << 8));
    EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end()));
    EXPECT_TRUE(std::adjacent_find(colours.begin(), colours.end()) == colours.end());
    for (uint16_t v : colours) EXPECT_EQ(v & 0x8000, 0);
    // quantised colours stay close to the originals where they are visible
    int worst = 0;
    for (size_t i = 0; i < many.pixels.size(); ++i) {
      if (withAlpha && (alpha.pixels[i] & 31) == 0) continue;
      for (int s = 0; s < 15; s += 5)
        worst = std::max(worst, std::abs(int((many.pixels[i] >> s) & 31) - int((info.frames[0].pixels[i] >> s) & 31)));
    }
    EXPECT_LE(worst, 6);
    if (withAlpha) {
      ASSERT_EQ(info.alphaPlanes.size(), 1u);
      EXPECT_EQ(info.alphaPlanes[0][0], 0);
      EXPECT_EQ(info.alphaPlanes[0][39], 30);
    }
  }
}

TEST(SpriteSets, PalettedTwinsKeepEveryColourAsItIs) {
  // Three colours, one of them equal to the colour count: the game draws them all, so none moves.
  Image16 f(3, 1);
  f.pixels = {3, 1, 2};
  std::vector<uint8_t> bytes = S16Bytes({f}, {});
  SpriteSetInfo info;
  std::string err;
  ASSERT_TRUE(ParseSpriteSet(bytes, 0, &info, &err)) << err;
  ASSERT_EQ(info.colourCounts[0], 3);
  EXPECT_EQ(info.frames[0].pixels, f.pixels);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 16, bytes.end()),
            (std::vector<uint8_t>{3, 0, 1, 0, 2, 0, 3, 0, 2, 0, 1}));  // count, palette, indices
}

TEST(SpriteSets, AlphaKindsPairFramesLikeTheProgram) {
  std::vector<Image16> f;
  for (int i = 0; i < 5; ++i) f.push_back(Image16(2, 2, uint16_t(i)));
  std::vector<Image16> colours, alphas;
  SplitAlphaFrames(f, 2, &colours, &alphas);  // pairs (0,1) (2,3); frame 4 dropped
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[1].pixels[0], 2);
  EXPECT_EQ(alphas[1].pixels[0], 3);
  SplitAlphaFrames(f, 3, &colours, &alphas);  // frame 0's colours with alphas 1..4
  ASSERT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[3].pixels[0], 0);
  EXPECT_EQ(alphas[3].pixels[0], 4);
}

}  // namespace
