// Game test fixture: the game data folder in a temporary directory and input on the headless table.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/game_data.h"
#include "support/temp_data.h"

// A temporary data folder with the game data, and the subsystems started the way start-up does
// (window, display, fonts, deck 1, location 1 of `gameMode`, menu images) on the headless backend.
class GameTest : public TempDataTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the table for GameMode 2 (Tavro) or 0 (Solitaire) with the given random seed.
  void StartTable(int gameMode, uint32_t seed = 1);
  // One main-loop pass without the overlay (RunTableFrame).
  void RunFrame();
  void RunFrames(int n) { for (int i = 0; i < n; ++i) RunFrame(); }
  // Sends pointer and button messages and pumps them, so that the next frame sees them.
  void MoveTo(int x, int y);
  void LeftDown();
  void LeftUp();
  void RightDown();
  void RightUp();
  void Send(MessageKind kind);
  // Moves to (x, y), presses the left button for one frame and releases it in the next.
  void ClickAt(int x, int y);
  // Presses Enter for the high score name entry: the key goes down `afterMs` milliseconds of
  // virtual time from now and up 40 ms later.
  void ScheduleEnter(uint32_t afterMs);
  // Writes the last presented frame to `name` under $TAVRO_SHOTS when that is set, making the
  // folder when it is missing; a picture that cannot be written fails the test, naming its path.
  void Shot(const char* name);
};
