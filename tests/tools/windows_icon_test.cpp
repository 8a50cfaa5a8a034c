// The Windows icon tavro-mkdata draws: an icon directory whose every entry is a PNG of its stated size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/default_data.h"

namespace {

// Neither this nor the two readers below check bounds, so the caller must first assert that the
// bytes exist. Low byte first: 0x20 0x00 gives 32.
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }
// PNG stores its numbers high byte first, unlike the icon directory. The cast keeps a top byte of
// 0x80 or more from overflowing a signed int.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

class WindowsIcon : public TempDataTest {};

TEST_F(WindowsIcon, EveryEntryIsAPngOfItsSizeFrom16To256) {
  ASSERT_EQ(std::system((MkdataPath() + " --only winicon --out data > /dev/null").c_str()), 0);
  std::ifstream in("data/icons/tavro.ico", std::ios::binary);
  const std::vector<uint8_t> ico((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as empty and stops here, before the header fields are
  // read.
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(Le16(ico, 0), 0u);
  EXPECT_EQ(Le16(ico, 2), 1u);  // an icon, not a cursor
  const uint32_t count = Le16(ico, 4);
  ASSERT_GE(ico.size(), 6 + 16 * count);
  std::vector<uint32_t> sizes;
  uint32_t end = 6 + 16 * count;  // images follow the directory, in order, without gaps
  for (uint32_t i = 0; i < count; ++i) {
    const size_t e = 6 + 16 * i;
    // One byte cannot hold 256, so the directory stores that size as 0.
    const uint32_t size = ico[e] == 0 ? 256 : ico[e];
    SCOPED_TRACE(size);
    EXPECT_EQ(ico[e + 1], ico[e]);  // square
    EXPECT_EQ(Le16(ico, e + 6), 32u);
    const uint32_t bytes = Le32(ico, e + 8), at = Le32(ico, e + 12);
    ASSERT_EQ(at, end);
    // Added in 64 bits, so a huge length cannot wrap round and pass.
    ASSERT_LE(uint64_t(at) + bytes, ico.size());
    // Signature 8, chunk length 4, chunk type 4, width 4 and height 4: the reads below end at byte
    // 24.
    ASSERT_GE(bytes, 24u);
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(kPng, kPng + 8, ico.begin() + at));
    EXPECT_EQ(Be32(ico, at + 16), size);  // IHDR width
    EXPECT_EQ(Be32(ico, at + 20), size);  // IHDR height
    sizes.push_back(size);
    end = at + bytes;
  }
  EXPECT_EQ(end, ico.size());
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.front(), 16u);
  EXPECT_EQ(sizes.back(), 256u);
  for (uint32_t s : {16u, 24u, 32u, 48u, 64u, 128u, 256u})
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), s), sizes.end()) << s << " px missing";
  // Equal neighbours still pass as sorted.
  EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
}

}  // namespace
