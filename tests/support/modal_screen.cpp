// Test fixture for modal screens: the game data folder and table started for Tavro, scripted input helpers.
#include "support/modal_screen.h"

#include <sstream>

#include "frontend/options.h"
#include "games/menu_images.h"
#include "platform/headless/headless.h"

void ModalScreenTest::SetUp() {
  GameTest::SetUp();
  StartTable(2);
  PlaceCentred(MenuImages[MenuMain]);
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
  HeadlessSetFrameCap(base + 5000);  // a modal loop that never ends closes the window instead of hanging
  std::string error;
  ASSERT_TRUE(HeadlessParseScript(out.str(), &error)) << error;
}

std::string ModalScreenTest::Click(int frame, int x, int y) {
  return "@frame " + std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n@frame " +
         std::to_string(frame + 1) + " ldown\n@frame " + std::to_string(frame + 2) + " lup\n";
}

std::string ModalScreenTest::Key(int frame, int vk) {
  return "@frame " + std::to_string(frame) + " key " + std::to_string(vk) + " down\n@frame " +
         std::to_string(frame + 1) + " key " + std::to_string(vk) + " up\n";
}

int ModalScreenTest::RowX(int x) { return PanelOrigin.x + x + 26; }
int ModalScreenTest::RowY(int row) { return PanelOrigin.y + 35 * row + 104; }
