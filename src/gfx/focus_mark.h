// The focus mark of key play: a frame drawn around what the keys have focused, readable on any background.
#pragma once

// 1 (the start value) draws what key play draws: the mark, and the focused thing looking as under
// the pointer. 0 leaves all of it out, so that a run draws what the game drew before key play
// (the tests compare the two).
extern int FocusDrawing;

// Draws the mark around the inclusive rectangle (left, top) to (right, bottom) into the Screen:
// a 3-pixel cyan band from 2 to 4 pixels outside the rectangle, edged by a black line on each
// side of it (1 and 5 pixels outside), so it reads on the felt, on white cards and on card
// backs, and is not taken for the gold marker of a picked card. Clipped to the Screen; a rectangle with right < left or bottom < top, or FocusDrawing
// 0, draws nothing.
void DrawFocusMark(int left, int top, int right, int bottom);
