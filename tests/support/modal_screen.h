// Test fixture for modal screens: the game data folder and table started for Tavro, scripted input helpers.
#pragma once
#include <string>

#include "support/game_fixture.h"

// A GameTest with the table started for the Tavro game (window, frame as the Screen, fonts,
// deck 1, location 21, menu images; the panel background is 500 x 420, so PanelOrigin is
// (150, 90)), PanelOrigin placed for the panel, and helpers that write input events.
class ModalScreenTest : public GameTest {
 protected:
  void SetUp() override;

 public:
  // Loads `events` as the session script, "@frame N" counting from the frames presented so far;
  // a far-off final event keeps the script from closing the window when it runs out. Every key
  // starts up. After 5000 more frames the window closes, so a loop that never ends exits the test.
  void Script(const std::string& events);
  // Pointer to (x, y) at `frame`, left button down one frame later and up one after that.
  static std::string Click(int frame, int x, int y);
  // Key `vk` down at `frame` and up one frame later.
  static std::string Key(int frame, int vk);
  // Screen position of a row button's left edge at panel offset x, and of row r's top.
  static int RowX(int x);
  static int RowY(int row);
};
