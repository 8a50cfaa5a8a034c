// Tiny locations written by code into a temporary data folder: pictures, sprite sets, scripts.
#pragma once
#include <cstdint>
#include <string>
#include "support/image_fixtures.h"
#include "support/temp_data.h"

class LocationTest : public TempDataTest {
 protected:
  // Both free the location (pictures, script objects and their blocks), so tests of one process
  // start from an empty scene table.
  void SetUp() override;
  void TearDown() override;
  // The nine location pictures of backNN, the backdrop 8 x 8 of `backdrop`.
  void Folder(int folder, uint16_t backdrop);
  // backNN\backdrop.txt.
  void Script(int folder, const std::string& text);
  // A w x h picture of one colour at a data path with backslashes.
  void Picture(const std::string& name, int w, int h, uint16_t colour);
  // A plain sprite set of `frames` 4 x 4 frames; frame k has colour FrameColour(k).
  void Sprites(const std::string& name, int frames);
  static uint16_t FrameColour(int k) { return static_cast<uint16_t>(0x0421 * (k + 1)); }
};

// "data\\bkdrops\\backNN\\file".
std::string LocationFile(int folder, const char* file);
