// Image file tests: TGA orientations and depths, TGC twins, word-run streams, corrupt files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "gfx/image.h"
#include "gfx/sprites.h"
#include "shell/blocks.h"
#include "support/image_fixtures.h"
#include "support/temp_data.h"

namespace {

// Writes small image files into a temporary folder, loads them and compares pixels, key colour and
// size with what went in. The fixture's Write and Load carry most of these checks, while the
// word-run test calls the decoder directly on streams in memory. Files that the loader refuses by
// ending the process are loaded in a child process, whose exit code and message are checked. The
// last test pads files to 1 GiB and limits the child's address space, so reading a whole file
// would fail.
class ImageFiles : public TempDataTest {
 protected:
  void Write(const std::string& name, const Bytes& bytes) { WriteFixtureFile(Root(), name, bytes); }
  // Works on a copy of *out, so fields set beforehand reach the loader and what it fills in comes
  // back. The pixels are copied out and the block freed before returning, so callers may use the
  // size, key colour and position in *out but not its pixels pointer.
  std::vector<uint16_t> Load(const char* name, Image* out = nullptr) {
    Image img = out ? *out : Image{};
    uint16_t* block = LoadImageFile(name, &img);
    EXPECT_NE(block, nullptr);
    // EXPECT_NE records the failure without leaving the function; this return keeps the null block
    // from being read.
    if (!block) return {};
    std::vector<uint16_t> px(block, block + size_t(img.width) * img.height);
    if (out) *out = img;
    FreeBlock(&block);
    return px;
  }
};

// All six values differ, so a flipped row order or a mirrored row cannot pass for the right
// picture.
const std::vector<uint16_t> kPicture = {0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666};  // 3 x 2

TEST_F(ImageFiles, BothOrientationsLoadTopRowFirst) {
  Write("data\\up.tga", MakeTga16(3, 2, kPicture, false));
  Write("data\\down.tga", MakeTga16(3, 2, kPicture, true));
  Image up{}, down{};
  // A marker value, to show later that the loader left this field alone.
  up.lastX = 77;
  EXPECT_EQ(Load("data\\up.tga", &up), kPicture);
  EXPECT_EQ(Load("data\\down.tga", &down), kPicture);
  // The key colour of a bottom-up file is the first pixel of its last stored row.
  EXPECT_EQ(up.keyColour, 0x1111);
  EXPECT_EQ(up.width, 3);
  EXPECT_EQ(up.height, 2);
  EXPECT_EQ(up.lastX, 77);  // loading never touches the position
}

TEST_F(ImageFiles, SixteenBitKeepsBitFifteen) {
  Write("data\\b.tga", MakeTga16(2, 1, {0x8001, 0x7FFF}));
  Image img{};
  EXPECT_EQ(Load("data\\b.tga", &img), (std::vector<uint16_t>{0x8001, 0x7FFF}));
  EXPECT_EQ(img.keyColour, 0x8001);
}

TEST_F(ImageFiles, TwentyFourBitConvertsRawAndRunLength) {
  // Each 8-bit channel loses its low three bits: 0x07 becomes 0, and 0x08F810 becomes red 1, green
  // 31, blue 2, which is 0x07E2. The four equal pixels at the end give the run-length form
  // something to repeat.
  const std::vector<uint32_t> rgb = {0xFFFFFF, 0x070707, 0xFF0000, 0x00FF00, 0x0000FF, 0x08F810,
                                     0x08F810, 0x08F810, 0x08F810};
  const std::vector<uint16_t> expected = {0x7FFF, 0x0000, 0x7C00, 0x03E0, 0x001F, 0x07E2, 0x07E2, 0x07E2, 0x07E2};
  for (bool rle : {false, true})
    for (bool topDown : {false, true}) {
      Write("data\\c.tga", MakeTga24(3, 3, rgb, topDown, rle));
      EXPECT_EQ(Load("data\\c.tga"), expected) << rle << topDown;
    }
}

TEST_F(ImageFiles, CompressedTwinIsPreferredUnlessEmpty) {
  // The two files hold different pixels, so the result tells which one was read.
  Write("data\\pic.tga", MakeTga16(3, 2, kPicture));
  const std::vector<uint16_t> other = {9, 9, 9, 9, 8, 7};
  Write("data\\pic.tgc", MakeTgc(3, 2, other));
  EXPECT_EQ(Load("data\\pic.tga"), other);
  EXPECT_EQ(ImageFileSize("data\\pic.tga"), MakeTgc(3, 2, other).size());
  // An empty twin counts as absent, for the pixels and for the reported size alike.
  Write("data\\pic.tgc", {});
  EXPECT_EQ(Load("data\\pic.tga"), kPicture);
  EXPECT_EQ(ImageFileSize("data\\pic.tga"), MakeTga16(3, 2, kPicture).size());
  // With no .tga beside it, the twin still answers for the .tga name; with neither file the size
  // is 0.
  Write("data\\only.tgc", MakeTgc(3, 2, other));
  EXPECT_EQ(ImageFileSize("data\\only.tga"), MakeTgc(3, 2, other).size());
  EXPECT_EQ(ImageFileSize("data\\none.tga"), 0u);
}

TEST_F(ImageFiles, OtherDepthGivesNullAndLeavesTheRecord) {
  Bytes file = MakeTga16(2, 1, {1, 2});
  // Byte 16 of a TGA header is the bits per pixel. A depth of 32 returns null, unlike the corrupt
  // files further down, which end the process.
  file[16] = 32;
  Write("data\\d.tga", file);
  Image img{};
  img.width = 5;
  EXPECT_EQ(LoadImageFile("data\\d.tga", &img), nullptr);
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.pixels, nullptr);
}

TEST(WordRuns, DecodesPacketsAndStaysInBounds) {
  // A stream is made of 16-bit words. A count with bit 15 clear repeats the next word that many
  // times, a count with bit 15 set is followed by that many literal words, and 0xFFFF ends the
  // stream. So 0x8002, 1, 2 writes 1 and 2, while 0x0003, 0x7C00 writes 0x7C00 three times.
  struct Case {
    std::vector<uint16_t> stream;
    size_t capacity;
    std::vector<uint16_t> expected;  // the output buffer after decoding (starts as 0xEEEE)
  };
  const uint16_t E = 0xEEEE;
  const Case cases[] = {
      {{0xFFFF}, 2, {E, E}},
      {{0x0003, 0x7C00, 0xFFFF}, 3, {0x7C00, 0x7C00, 0x7C00}},
      {{0x8002, 0x0001, 0x0002, 0xFFFF}, 2, {1, 2}},
      {{0x0000, 0x1234, 0x8000, 0x0001, 0x0005, 0xFFFF}, 2, {5, E}},  // zero-length runs write nothing
      {{0x0005, 0x0009, 0xFFFF}, 3, {9, 9, 9}},                         // a run past the end is cut
      {{0x8004, 1, 2, 3, 4, 0xFFFF}, 3, {1, 2, 3}},
      {{0x8004, 1, 2}, 4, {1, 2, E, E}},                                // stream ends inside a literal
      {{0x0002, 3}, 3, {3, 3, E}},                                      // no terminator
      {{0x0002}, 2, {E, E}},                                            // repeat without its value
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> out(c.capacity + 1, E);  // one guard value past the capacity
    DecodeWordRuns(c.stream.data(), c.stream.size(), out.data(), c.capacity);
    EXPECT_EQ(out.back(), E) << "wrote past the capacity";
    out.pop_back();
    EXPECT_EQ(out, c.expected);
  }
  // The encoder of the fixtures and the decoder agree on long and mixed runs.
  std::vector<uint16_t> px;
  // A count has 15 bits, so the 40,000 equal values cannot fit in one repeat run and must be
  // split; the other 30,000 never repeat their neighbour.
  for (int i = 0; i < 70000; i++) px.push_back(uint16_t(i < 40000 ? 7 : i % 5));
  std::vector<uint16_t> stream = EncodeWordRuns(px);
  std::vector<uint16_t> out(px.size());
  EXPECT_EQ(DecodeWordRuns(stream.data(), stream.size(), out.data(), out.size()), px.size());
  EXPECT_EQ(out, px);
  EXPECT_TRUE(WordRunStreamFits(stream.data(), stream.size(), px.size()));
  // Two words fewer takes away pixel data as well as the terminator, so the stream no longer fills
  // the picture.
  EXPECT_FALSE(WordRunStreamFits(stream.data(), stream.size() - 2, px.size()));
  // A window of the output: the values before `skip` are passed over, inside runs or across them.
  for (size_t skip : {size_t(0), size_t(1), size_t(39999), size_t(40000), size_t(40003), size_t(69995)}) {
    std::vector<uint16_t> window(11, E);
    // Skip 39999 starts on the last 7 and goes on with 0, 1, 2, crossing from one run to the next.
    // Skip 69995 leaves five values, so fewer than the ten asked for are written.
    const size_t written = DecodeWordRunsFrom(stream.data(), stream.size(), skip, window.data(), 10);
    const size_t n = std::min<size_t>(10, px.size() - skip);
    EXPECT_EQ(written, n) << skip;
    EXPECT_TRUE(std::equal(window.begin(), window.begin() + long(n), px.begin() + long(skip))) << skip;
    // The first element after the written values must be untouched, both at the full window of 10
    // and where the output ends early.
    EXPECT_EQ(window[n], E) << skip;
  }
}

TEST_F(ImageFiles, ShortCompressedStreamLeavesTheRestZero) {
  Bytes file = {2, 0, 2, 0, 0x02, 0x00, 0x34, 0x12};  // 2 x 2, one repeat run of 2, no terminator
  Write("data\\s.tgc", file);
  // Only the twin exists. After its 4-byte header, the little-endian words are count 2 and value
  // 0x1234, which cover just the top row.
  EXPECT_EQ(Load("data\\s.tga"), (std::vector<uint16_t>{0x1234, 0x1234, 0, 0}));
}

using ImageFilesDeathTest = ImageFiles;

// EXPECT_EXIT runs the load in a child process, so the loader's exit does not end the test
// program. In the patterns a dot stands for the backslash of the path.
TEST_F(ImageFilesDeathTest, MissingAndCorruptFilesAreFatal) {
  EXPECT_EXIT(LoadImageFile("data\\missing.tga", nullptr), ::testing::ExitedWithCode(1),
              "Bad Targa Filename data.missing\\.tga");
  Write("data\\rle16.tga", MakeTga16(2, 1, {1, 2}, true, 10));
  EXPECT_EXIT(LoadImageFile("data\\rle16.tga", nullptr), ::testing::ExitedWithCode(1),
              "Must be 16 Bit Uncompressed data.rle16\\.tga 0");

  Bytes good16 = MakeTga16(4, 4, std::vector<uint16_t>(16, 3));
  Bytes good24 = MakeTga24(4, 4, std::vector<uint32_t>(16, 0x123456), true, true);
  Bytes zero = good16;
  // Header bytes 12 and 13 are the width and 14 and 15 the height, low byte first. Clearing byte
  // 12 turns width 4 into 0.
  zero[12] = 0;
  Bytes huge = MakeTga24(1, 1, {0}, true, true);
  // 65535 x 65535 pixels from a tiny file: the size must be refused from the header.
  huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
  struct Case { const char* name; Bytes bytes; const char* message; };
  const Case cases[] = {
      {"data\\head.tga", Bytes(good16.begin(), good16.begin() + 10), "shorter than the 18-byte header"},
      {"data\\short16.tga", Bytes(good16.begin(), good16.end() - 1), "pixel data shorter"},
      {"data\\short24.tga", Bytes(good24.begin(), good24.end() - 1), "run-length packets end"},
      {"data\\zero.tga", zero, "zero width or height"},
      {"data\\huge.tga", huge, "too large"},
      {"data\\tiny.tgc", Bytes{1, 0, 1}, "shorter than its 4-byte header"},
  };
  for (const Case& c : cases) {
    Write(c.name, c.bytes);
    EXPECT_EXIT(LoadImageFile(c.name, nullptr), ::testing::ExitedWithCode(1), c.message) << c.name;
  }
}

// An address-space cap exists on POSIX systems only, and the sanitizers' allocators die under one.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
TEST_F(ImageFilesDeathTest, PaddingPastWhatTheHeaderDescribesIsNotRead) {
  const std::vector<uint16_t> one = {0x1234};
  // The padding step uses `file`, the path on disk, and the loader gets `load`. They differ in
  // more than the slashes for the twin, which is padded as .tgc but loaded by its .tga name.
  struct Case { const char* file; const char* load; Bytes bytes; bool set; };
  const Case cases[] = {
      {"data/p16.tga", "data\\p16.tga", MakeTga16(1, 1, one), false},
      {"data/p24.tga", "data\\p24.tga", MakeTga24(1, 1, {0x102030}, true, true), false},
      {"data/pc.tgc", "data\\pc.tga", MakeTgc(1, 1, one), false},
      {"data/ps.ani", "data\\ps.ani", MakeSpriteSet({SolidFrame(1, 1, 0x1234, 0x1234)}), true},
      {"data/pz.ani", "data\\pz.ani", MakeSpriteSet({SolidFrame(1, 1, 0x1234, 0x1234)}, true), true},
  };
  for (const Case& c : cases) {
    Write(c.file, c.bytes);
    if (std::string(c.file).ends_with(".tgc")) Write("data/pc.tga", MakeTga16(1, 1, one));
    // The path is relative, so the current directory must be the folder that Write fills.
    std::filesystem::resize_file(c.file, uint64_t(1) << 30);  // sparse padding to 1 GiB
    // Runs inside the child, so the limit, which cannot be raised again once the hard value is
    // lowered, does not touch the test program.
    auto loadUnderCap = [&c] {
      long pages = 0;
      std::ifstream("/proc/self/statm") >> pages;
      // The first number in statm is the process's size in pages, counted here as 4096 bytes each.
      // The limit leaves 256 MiB on top of that, a quarter of the padded file.
      const rlim_t cap = rlim_t(pages) * 4096 + (rlim_t(256) << 20);
      rlimit r{cap, cap};
      setrlimit(RLIMIT_AS, &r);
      if (c.set) {
        uint8_t* set = nullptr;
        LoadAnimation(c.load, &set, 0);
        // Exit code 2 marks a wrong result, apart from the loader's own fatal exit code 1.
        std::exit(SpriteFrameCount(set) == 1 ? 0 : 2);
      }
      uint16_t* px = LoadImageFile(c.load, nullptr);
      std::exit(px ? 0 : 2);
    };
    EXPECT_EXIT(loadUnderCap(), ::testing::ExitedWithCode(0), "") << c.file;
  }
}
#endif

}  // namespace
