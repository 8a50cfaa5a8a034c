// Builds the default data folder with tavro-mkdata and loads it through the program's own loaders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "gfx/text.h"
#include "image16.h"
#include "shell/blocks.h"
#include "support/temp_data.h"

namespace fs = std::filesystem;

namespace {

std::string Mkdata() { return std::string(TAVRO_BINARY_DIR) + "/tavro-mkdata"; }

// The program's name of a file below the working directory: backslashes.
std::string DataName(const fs::path& rel) {
  std::string s = rel.generic_string();
  for (auto& c : s) if (c == '/') c = '\\';
  return s;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

class DefaultData : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    ASSERT_EQ(std::system((Mkdata() + " --out data > /dev/null").c_str()), 0);
  }
  std::vector<fs::path> Files(const std::string& ext) {
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator("data"))
      if (e.is_regular_file() && Lower(e.path().extension().string()) == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
};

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
  LoadFontLookup();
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
    // all 94 boxes were found: the last glyph has a box, and every glyph has a width
    ASSERT_NE(Fonts[slot].glyphs, nullptr);
    EXPECT_GT(Fonts[slot].glyphs[94].width, 0);
    EXPECT_EQ(Fonts[slot].glyphs[95].width, 0);
    for (char c : glyphs) {
      std::string s = c == '~' ? std::string("~007>") : std::string(1, c);  // "~" starts a code
      EXPECT_GT(MeasureText(s.c_str()), 1) << c;
    }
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
}

TEST_F(DefaultData, BuildIsTheSameBytesEveryRun) {
  ASSERT_EQ(std::system((Mkdata() + " --out again > /dev/null").c_str()), 0);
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

}  // namespace
