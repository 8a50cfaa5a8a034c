// Game test fixture: a minimal complete data folder made by code and an in-process headless table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_data.h"

// Writes an uncompressed 16-bit top-down TGA of width x height RGB555 pixels to `path`
// (slashes, relative to the working directory), creating folders.
void WriteTga16(const std::string& path, int width, int height, const std::vector<uint16_t>& pixels);

// Writes the data folder the games need under ./data: five block fonts, deck 1 (90 x 110
// cards), locations 01 (Solitaire) and 21 (Tavro) with pounder pictures and the named
// templates the games start ("OnToken", "SmallPounder", "ScoreHeart", ...), and the sixteen
// menu images. No sounds and no cursors (both optional).
void WriteGameData();

// A temporary data folder with the game data, and the subsystems started the way start-up does
// (window, display, fonts, deck 1, location 1 of `gameMode`, menu images) on the headless backend.
class GameTest : public TempDataTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the table for GameMode 2 (Tavro) or 0 (Solitaire) with the given random seed.
  void StartTable(int gameMode, uint32_t seed = 1);
  // One main-loop pass without the overlay: backdrop, game frame, scene, logo, present, pump.
  void RunFrame();
  void RunFrames(int n) { for (int i = 0; i < n; ++i) RunFrame(); }
  // Queues pointer and button messages; they take effect at the next frame's pump.
  void MoveTo(int x, int y);
  void LeftDown();
  void LeftUp();
  void RightDown();
  void RightUp();
  // Moves to (x, y), presses the left button for one frame and releases it in the next.
  void ClickAt(int x, int y);
  // Presses Enter for the high score name entry: the key goes down `afterMs` milliseconds of
  // virtual time from now and up 40 ms later.
  void ScheduleEnter(uint32_t afterMs);
  // Writes the last presented frame to `name` under $TAVRO_SHOTS when that is set.
  void Shot(const char* name);
};
