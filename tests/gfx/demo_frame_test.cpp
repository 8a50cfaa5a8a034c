// A demo frame through the headless display: an image, blended and shaded images, text in a generated
// font and the drawn cursor; written as a PNG for people to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/cursors.h"
#include "display/display.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/input.h"
#include "support/image_fixtures.h"
#include "support/temp_data.h"

namespace {

// Writes image, font and cursor files into a temporary data folder, reads them back through the
// program's own loaders and draws one 800 x 600 frame with them. The fixture opens the headless
// display and points Screen at its frame, so the draw calls of the test build up one picture.
// PresentFrame comes after all drawing; the checks then read the frame that was shown, not the one
// drawn into. Text settings and the cursor choice are global state, set before the calls that use
// them.
constexpr uint16_t RGB(int r, int g, int b) { return uint16_t((r << 10) | (g << 5) | b); }

class DemoFrame : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    HeadlessReset();
    ClearBlockTable();
    Hooks = AppHooks{};
    // The test never draws the cursor itself: the cursor pixel checked at the end gets into the
    // frame through this hook.
    Hooks.drawCursor = DrawCursor;
    PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
    windowActive = 1;
    WindowMode = 1;
    OpenDisplay(800, 600, 16);
    int w = 0, h = 0;
    uint16_t* frame = GetFrame(&w, &h);
    // Images and text share one buffer, so they overlay each other in the order of the draw calls.
    Screen = {frame, frame, w, h};
  }
  // The base class is torn down last, after everything loaded from its folder has been released.
  void TearDown() override {
    FreeAllCursors();
    FreeFonts();
    ReleaseDisplay();
    FreeAllBlocks();
    TempDataTest::TearDown();
  }
  void Write(const std::string& name, const Bytes& b) { WriteFixtureFile(Root(), name, b); }
};

TEST_F(DemoFrame, DrawsPicturesTextAndCursor) {
  // A backdrop: a colour gradient.
  std::vector<uint16_t> back(800 * 600);
  // Integer scaling reaches the full channel range at the far edge: x 799 gives red 31, x 400
  // gives 15.
  for (int y = 0; y < 600; y++)
    for (int x = 0; x < 800; x++) back[y * 800 + x] = RGB(x * 31 / 799, y * 31 / 599, 12);
  Write("data\\demo\\back.tga", MakeTga16(800, 600, back, false));
  // A card-like picture with a key-colour corner, and a radial mask.
  std::vector<uint16_t> card(120 * 160), mask(120 * 160);
  for (int y = 0; y < 160; y++)
    for (int x = 0; x < 120; x++) {
      bool corner = (x < 6 && y < 6) || (x > 113 && y > 153);
      card[y * 120 + x] = corner ? 0x7C1F : ((x / 10 + y / 10) & 1 ? RGB(31, 31, 28) : RGB(28, 4, 4));
      // Alpha falls with the squared distance from the centre: 31 in the middle, 31 - 3600 / 200 =
      // 13 at the left edge's middle, and 31 - 50 = -19 in the top-left corner, so it is cut to 0
      // before it is packed.
      int dx = x - 60, dy = y - 80, a = 31 - (dx * dx + dy * dy) / 200;
      a = a < 0 ? 0 : a;
      mask[y * 120 + x] = RGB(a, a, a);
    }
  card[0] = 0x7C1F;
  Write("data\\demo\\card.tga", MakeTga16(120, 160, card));
  Write("data\\demo\\carda.tga", MakeTga16(120, 160, mask));
  FontImageSpec spec;
  spec.glyphWidths = UniformGlyphWidths(7);
  spec.glyphWidths[84] = 4;
  spec.lineHeight = 12;
  spec.baseline = 10;
  FontImage font = MakeFontImage(spec);
  Write("data\\fonts\\font1.tga", MakeTga16(font.width, font.height, font.pixels));
  std::vector<uint16_t> arrow(24 * 24, 0), arrowAlpha(24 * 24, 0);
  // Row y is y / 2 + 3 pixels wide, from 3 at the top to 14 at the bottom; the last pixel of a row
  // gets alpha 12 for a soft edge.
  for (int y = 0; y < 24; y++)
    for (int x = 0; x <= y / 2 + 2 && x < 24; x++) {
      arrow[y * 24 + x] = RGB(31, 31, 0);
      arrowAlpha[y * 24 + x] = x == y / 2 + 2 ? RGB(12, 12, 12) : 0x7FFF;
    }
  Write("data\\cursors\\arcur01.tga", MakeTga16(24, 24, arrow));
  Write("data\\cursors\\arcur02.tga", MakeTga16(24, 24, arrowAlpha));

  Image backdrop{}, pic{}, picMask{};
  LoadImageFile("data\\demo\\back.tga", &backdrop);
  LoadImageFile("data\\demo\\card.tga", &pic);
  LoadImageFile("data\\demo\\carda.tga", &picMask);
  LoadFontLookup();
  LoadFont(0, "data\\fonts\\font1.tga");
  ClearCursorShapes();
  LoadAllCursors();
  CursorSetIndex = 0;
  NextCursorSet();

  DrawImage(&backdrop, 0, 0);
  DrawImage(&pic, 40, 60);
  DrawImageKeyed(&pic, 200, 60);
  // One pixel left of and below the blended picture drawn next, so the darkening shows as a shadow
  // around it; drawn afterwards it would darken the picture too.
  ShadeThroughImageScaled(&pic, 359, 61, 120, 160, -6);
  DrawImageBlended(&pic, &picMask, 360, 60);
  DrawImageBlended(&pic, nullptr, 520, 60);
  ShadeThroughImage(&pic, 660, 60, 10);
  DrawImageScaled(&pic, 40, 300, 60, 80);
  DrawImageBlendedScaled(&pic, &picMask, 120, 300, 240, 320);
  SetFont(0, 255, 255, 255);
  SetTextBlend(1);
  SetTextShadow(1, 1, 1);
  DrawText("Tavro draws every pixel itself", 400, 320);
  DrawText("\x80\xff\x60\x20" "Tinted, blended and shadowed", 400, 350);
  SetFont(0, 256, 256, 256);
  SetTextBlend(0);
  SetTextShadow(0, 0, 0);
  DrawText("Plain copy, no shadow", 400, 380);
  SelectCursor(NormalCursor);
  MouseState.latestX = 612;
  MouseState.latestY = 460;
  PresentFrame();

  const HeadlessFrame& shown = HeadlessLastFrame();
  // The lookup below has a fixed stride of 800, so another width must stop the test here.
  ASSERT_EQ(shown.width, 800);
  auto at = [&](int x, int y) { return shown.pixels[size_t(y) * 800 + x]; };
  EXPECT_EQ(at(41, 61), card[1 * 120 + 1]);
  EXPECT_EQ(at(200, 60), back[60 * 800 + 200]) << "keyed corner shows the backdrop";
  // The 24 x 24 cursor is centred on the mouse position, which puts its corner at (600, 448).
  EXPECT_EQ(at(612 - 12, 460 - 12), RGB(31, 31, 0)) << "the cursor's top-left pixel";
  EXPECT_EQ(at(401, 380 - 10 + 1), 0x7FFF) << "first glyph stroke of the plain line";
  std::string out = std::string(TAVRO_BINARY_DIR) + "/gfx_demo_frame.png";
  EXPECT_TRUE(HeadlessWritePng(out.c_str()));
  FreeBlock(&backdrop.pixels);
  FreeBlock(&pic.pixels);
  FreeBlock(&picMask.pixels);
}

}  // namespace
