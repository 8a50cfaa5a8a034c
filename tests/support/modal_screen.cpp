// Test fixture for modal screens: a headless window, an 800 x 600 frame as the Screen, plain menu images.
#include "support/modal_screen.h"

#include <sstream>

#include "display/display.h"
#include "games/menu_images.h"
#include "gfx/screen.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/input.h"
#include "frontend/options.h"
#include "gfx/text.h"
#include "support/image_fixtures.h"

void ModalScreenTest::SetUp() {
  TempDataTest::SetUp();
  HeadlessReset();
  WindowMode = 1;
  ASSERT_TRUE(PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600));
  IsWindowActive();
  OpenDisplay(800, 600, 16);
  int w = 0, h = 0;
  uint16_t* frame = GetFrame(&w, &h);
  Screen = ScreenRecord{frame, frame, w, h};
  ResetInput();
  for (int i = 0; i < kMenuImageCount; ++i) {
    FreeBlock(&MenuImages[i].pixels);
    MenuImages[i] = SolidImage(40, 30, static_cast<uint16_t>(0x0100 + i));
  }
  FreeBlock(&MenuImages[MenuMain].pixels);
  MenuImages[MenuMain] = SolidImage(500, 400, 0x0421);
}

void ModalScreenTest::TearDown() {
  for (Image& image : MenuImages) FreeBlock(&image.pixels);
  ReleaseDisplay();
  TempDataTest::TearDown();
}

void ModalScreenTest::Script(const std::string& events) {
  for (int vk = 0; vk < 256; ++vk) HeadlessSetKey(vk, false);  // a loop that ended on a key leaves it down
  const int base = HeadlessFrameCount();
  std::istringstream in(events);
  std::ostringstream out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("@frame ", 0) == 0) {
      size_t used = 0;
      const int n = std::stoi(line.substr(7), &used);
      line = "@frame " + std::to_string(n + base) + line.substr(7 + used);
    }
    out << line << "\n";
  }
  out << "@frame " << base + 1000000 << " move 0 0\n";
  std::string error;
  ASSERT_TRUE(HeadlessParseScript(out.str(), &error)) << error;
}

Image ModalScreenTest::SolidImage(int width, int height, uint16_t colour) {
  Image image{};
  image.width = width;
  image.height = height;
  image.pixels = static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(width) * height * 2));
  for (int i = 0; i < width * height; ++i) image.pixels[i] = colour;
  image.keyColour = colour;
  return image;
}

void FrontendTest::SetUp() {
  ModalScreenTest::SetUp();
  FontImageSpec spec;
  spec.glyphWidths = UniformGlyphWidths(5);
  const FontImage font = MakeFontImage(spec);
  WriteFixtureFile(Root(), "data\\fonts\\fixture.tga", MakeTga16(font.width, font.height, font.pixels));
  LoadFontLookup();
  for (int slot = 0; slot < 5; ++slot) LoadFont(slot, "data\\fonts\\fixture.tga");
  PlaceCentred(MenuImages[MenuMain]);
}

std::string FrontendTest::Click(int frame, int x, int y) {
  return "@frame " + std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n@frame " +
         std::to_string(frame + 1) + " ldown\n@frame " + std::to_string(frame + 2) + " lup\n";
}

std::string FrontendTest::Key(int frame, int vk) {
  return "@frame " + std::to_string(frame) + " key " + std::to_string(vk) + " down\n@frame " +
         std::to_string(frame + 1) + " key " + std::to_string(vk) + " up\n";
}

int FrontendTest::RowX(int x) { return PanelOrigin.x + x + 26; }
int FrontendTest::RowY(int row) { return PanelOrigin.y + 35 * row + 104; }
