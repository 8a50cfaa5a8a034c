// Key play of the Tavro game: a said focus over the 25 grid cards and DEAL, picks and deals by keys, the mark.
#pragma once

// The focus value of DEAL; the grid cells are 0 to 24 (row = cell / 5).
constexpr int kTavroFocusDeal = 25;

// The frame's keys at the Tavro table (ReadFocusKeys), read once at the start of its frame:
// the arrows move the focus over the grid (Down from the bottom row reaches DEAL, Up leaves
// it) and the focused card or DEAL is said; Enter or Space asks for a click on it; D asks for
// DEAL from anywhere; S says the whole table. Back from the options panel, the table says itself.
void TavroKeysBeginFrame();
// 1 when the keys click grid cell `cell` in this frame (DrawGrid takes it as a left click there).
int TavroKeyClicksCell(int cell);
// 1 when the keys press DEAL in this frame (DealButton takes it as a click on it).
int TavroKeyPressesDeal();
// Ends the frame's key play, after the table is drawn: a panel this frame opened (a right click,
// the game's end) is noted, so that back from it the table says itself; the mark is drawn around
// the focused card or DEAL while it shows.
void TavroKeysEndFrame();
