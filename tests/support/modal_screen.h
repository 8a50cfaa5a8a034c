// Test fixture for modal screens: a headless window, an 800 x 600 frame as the Screen, plain menu images.
#pragma once
#include <string>

#include "gfx/image.h"
#include "support/temp_data.h"

// A TempDataTest with a fresh headless backend, an active window, the windowed frame as the
// Screen and every menu image replaced by a small solid picture (the panel background 500 x 400,
// so the panel corner is (150, 100)).
class ModalScreenTest : public TempDataTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Loads `events` as the session script, "@frame N" counting from the frames presented so far;
  // a far-off final event keeps the script from closing the window when it runs out. Every key
  // starts up.
  void Script(const std::string& events);
  // A width x height image of one colour, its pixels a memory block.
  static Image SolidImage(int width, int height, uint16_t colour);
};

// A ModalScreenTest with fixture fonts in slots 0 to 4 (every glyph the same 5-pixel stroke),
// PanelOrigin placed for the panel background, and helpers that write input events.
class FrontendTest : public ModalScreenTest {
 protected:
  void SetUp() override;

 public:
  using ModalScreenTest::Script;
  // Pointer to (x, y) at `frame`, left button down one frame later and up one after that.
  static std::string Click(int frame, int x, int y);
  // Key `vk` down at `frame` and up one frame later.
  static std::string Key(int frame, int vk);
  // Screen position of a row button's left edge at panel offset x, and of row r's top.
  static int RowX(int x);
  static int RowY(int row);
};
