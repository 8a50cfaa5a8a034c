// Headless backend: session script parsing and timing, the message ring, the PNG writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/message_queue.h"
#include "support/temp_data.h"

namespace {

TEST(HeadlessScript, MalformedLinesAreReportedWithTheirNumber) {
  struct { const char* text; const char* error; } cases[] = {
      {"move 1\n", "line 1: move needs x and y"},
      {"# c\n@frame x close\n", "line 2: expected a number after @frame/@time"},
      {"key 300 down\n", "line 1: key needs a code 0-255 and down or up"},
      {"key 27 sideways\n", "line 1: key needs a code 0-255 and down or up"},
      {"focus maybe\n", "line 1: focus needs lost or gained"},
      {"window open\n", "line 1: window needs minimised or restored"},
      {"shot\n", "line 1: shot needs a file name"},
      {"\n\njump\n", "line 3: unknown event 'jump'"},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.text);
    std::string err;
    EXPECT_FALSE(HeadlessParseScript(c.text, &err));
    EXPECT_EQ(err, c.error);
  }
}

// Takes everything queued, in order, and leaves the ring empty, so each call shows only what
// arrived since the last one. Peeking first ends the loop on an empty ring without a call to get.
std::vector<MessageKind> Drain() {
  std::vector<MessageKind> kinds;
  PlatformMessage m;
  while (PlatformPeekMessage() && PlatformGetMessage(&m)) kinds.push_back(m.kind);
  return kinds;
}

// A mark holds for the lines after it until the next mark: "ldown" has none of its own and arrives
// on frame 2 with the move, and "@frame 3" on its own line dates the "focus lost" below it.
TEST(HeadlessScript, EventsArriveAtTheirFrameOrTime) {
  HeadlessReset();
  PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
  ASSERT_TRUE(HeadlessParseScript("@frame 2 move 5 6\nldown\n@time 100 key 27 down\n@frame 3\nfocus lost\n", nullptr));
  EXPECT_TRUE(Drain().empty());
  PlatformFinishPresent();
  PlatformFinishPresent();  // frame 2: the move and the press
  EXPECT_EQ(Drain(), (std::vector<MessageKind>{MessageKind::MouseMove, MessageKind::LeftDown}));
  // The key's state changes only when its event falls due, not when the script is parsed.
  EXPECT_EQ(PlatformKeyState(27), 0);
  HeadlessAdvance(100);  // time 116: the key; frame 3 not yet presented
  EXPECT_EQ(Drain(), std::vector<MessageKind>{MessageKind::KeyDown});
  EXPECT_EQ(PlatformKeyState(27), 0x8000);
  EXPECT_TRUE(PlatformWindowActive());
  PlatformFinishPresent();
  EXPECT_FALSE(PlatformWindowActive());
  // The script is spent: the window closes two frames later, letting go of the key.
  PlatformFinishPresent();
  EXPECT_TRUE(Drain().empty());
  PlatformFinishPresent();
  EXPECT_EQ(Drain(), std::vector<MessageKind>{MessageKind::Close});
  // The release shows in the key state alone: the drain above returned Close and no KeyUp.
  EXPECT_EQ(PlatformKeyState(27), 0);
}

// Both messages are already queued when the state is first read, yet that read still gives 0x8000
// and uses the press up, so the second gives 0. Code that polls keys once a frame would otherwise
// miss so short a tap.
TEST(HeadlessScript, AKeyDownAndUpOnOneFrameReadsDownOnce) {
  HeadlessReset();
  PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
  ASSERT_TRUE(HeadlessParseScript("@frame 1 key 27 down\nkey 27 up\n@frame 5 close\n", nullptr));
  PlatformFinishPresent();
  EXPECT_EQ(Drain(), (std::vector<MessageKind>{MessageKind::KeyDown, MessageKind::KeyUp}));
  EXPECT_EQ(PlatformKeyState(27), 0x8000);
  EXPECT_EQ(PlatformKeyState(27), 0);
}

TEST(HeadlessScript, MovesAreClampedToTheFrame) {
  HeadlessReset();
  PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
  // Without a mark the moves arrive at the first present. 99999999999 does not fit a 32-bit int
  // and must still end at the right edge, 799, rather than wrap.
  ASSERT_TRUE(HeadlessParseScript("move -5 700\nmove 2147483647 -2147483648\nmove 99999999999 3\nmove 799 599\n",
                                  nullptr));
  PlatformFinishPresent();
  std::vector<std::pair<int, int>> moves;
  PlatformMessage m;
  while (PlatformPeekMessage() && PlatformGetMessage(&m))
    if (m.kind == MessageKind::MouseMove) moves.push_back({m.x, m.y});
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 599}, {799, 0}, {799, 3}, {799, 599}}));
}

TEST(MessageRing, FullRingDropsInputButKeepsCloseRequests) {
  static MessageQueue q;
  // Each move carries its index as x, so a first x of 0 shows that the oldest messages stay and
  // the late ones are dropped.
  for (int i = 0; i < MessageQueue::kCapacity + 10; ++i) q.push_back({MessageKind::MouseMove, i, 0, 0, 0});
  q.push_back({MessageKind::Close, 0, 0, 0, 0});
  int n = 0;
  MessageKind last = MessageKind::None;
  int firstX = -1;
  while (!q.empty()) {
    if (firstX < 0) firstX = q.front().x;
    last = q.front().kind;
    q.pop_front();
    ++n;
  }
  // The count includes the Close, so only kCapacity - 1 moves are left beside it.
  EXPECT_EQ(n, MessageQueue::kCapacity);
  EXPECT_EQ(firstX, 0);
  EXPECT_EQ(last, MessageKind::Close);
}

class HeadlessShot : public TempDataTest {};

TEST_F(HeadlessShot, PngOfTheWindowedFrame) {
  HeadlessReset();
  EXPECT_FALSE(HeadlessWritePng("none.png"));  // nothing presented yet
  uint16_t* f = PlatformOpenWindowedFrame(4, 2);
  f[0] = 0x7C00;  // red
  f[7] = 0x001F;  // blue
  PlatformBlitWindowed();
  ASSERT_TRUE(HeadlessWritePng("out.png"));
  std::string png = ReadTestFile("out.png");
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, which keeps the fixed offsets
  // below in range.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // PNG sizes are big-endian: bytes 16 to 19 hold the width, so 19 is its lowest byte.
  EXPECT_EQ(png[19], 4);  // width
  EXPECT_EQ(png[23], 2);  // height
  // Stored deflate: the first scan line follows the 2-byte zlib header and the 5-byte block header.
  size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::string row0 = png.substr(idat + 4 + 2 + 5, 13);
  // One filter byte, then four RGB pixels: 1 + 4 * 3 = 13. Red 31 of 31 becomes 255, not 31 * 8 =
  // 248. The explicit length keeps the zero bytes in the string.
  EXPECT_EQ(row0, std::string("\0\xff\0\0\0\0\0\0\0\0\0\0\0", 13));
  PlatformCloseWindowedFrame();
}

TEST_F(HeadlessShot, RgbaPngKeepsStraightAlpha) {
  // The fully transparent pixel must keep 10, 20, 30, and the half-transparent one its 200;
  // premultiplying would turn them into 0 and about 100.
  const uint8_t px[8] = {10, 20, 30, 0, 200, 100, 50, 128};
  ASSERT_TRUE(WritePngFile("rgba.png", 2, 1, px, 4));
  std::string png = ReadTestFile("rgba.png");
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // colour type: RGBA
  size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  EXPECT_EQ(png.substr(idat + 4 + 2 + 5, 9), std::string("\0", 1) + std::string(reinterpret_cast<const char*>(px), 8));
  EXPECT_FALSE(WritePngFile("bad.png", 2, 1, px, 2));
}

}  // namespace
