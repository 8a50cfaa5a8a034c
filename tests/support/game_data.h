// Game data made by code: the minimal data folder of both games and the headless table start.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes an uncompressed 16-bit top-down TGA of width x height RGB555 pixels to `path`
// (slashes, relative to the working directory), creating folders.
void WriteTga16(const std::string& path, int width, int height, const std::vector<uint16_t>& pixels);

// Writes the data folder the games need under ./data: five block fonts, deck 1 (90 x 110
// cards), locations 01 (Solitaire) and 21 (Tavro) with pounder pictures and the named
// templates the games start ("OnToken", "SmallPounder", "ScoreHeart", ...), the sixteen menu
// images and the cursor pairs. No sounds (optional).
void WriteGameData();

// Starts the subsystems on the headless backend the way start-up does: window, display and
// Screen, fonts, cursors, deck 1, location 1 of `gameMode` (2 Tavro, 0 Solitaire), menu images,
// random seed. Returns false when the window or the frame could not be made.
bool StartHeadlessTable(int gameMode, uint32_t seed);
// Frees what StartHeadlessTable loaded.
void StopHeadlessTable();
// One main-loop pass without the overlay: backdrop, game frame, scene, logo, the high score
// offer kept for the frame end, present, pump.
void RunTableFrame();
