// The Tavro game: a 5 x 5 grid of face-down cards, turning over, picking a poker hand, payouts.
#pragma once
#include "cards/cards.h"

enum TavroStateValue : int {
  NewGame = 0, NewHand = 1, Dealing = 2, RevealSelect = 3, HandSelect = 4, ShowResult = 5, GameOver = -6
};
enum CellFlags : uint8_t { CellOccupied = 1, CellSelected = 2, CellFaceUp = 4, CellDropping = 8 };

struct GridCell { Card card; int x, y, targetX, targetY; uint8_t flags; };
struct HandSlot { Card card; int x, y, targetX, targetY; };

extern int TavroState, Points, BestPoints, RiskLevel, RevealCount, SelectLimit, SelectedCount;
extern int DealPosition, HandResult, LastWin, ResultFrames, PromptReveal, GameOverFrames;
extern int SelectionEnabled;
extern int DealCounter;  // cards dealt into the grid in this hand (0 to 25)
extern int HandTotals[11];
extern const int RiskLevels[10];
extern GridCell Grid[25];
extern HandSlot HandSlots[5];

// One frame of the game: waits until 33 ms have passed since the previous frame began, installs
// the Tavro panel, reads the input, steps the state and draws the table into the Screen.
// A right click anywhere sets OptionsOpen.
void RunTavroFrame();
// Draws the DEAL button at (200, 550); returns 1 (and plays the click) when it is enabled, the
// pointer is over it and the left button went down this frame, else 0.
int DealButton(int enabled);
// Sets SelectedCount to the number of grid cells with CellSelected.
void CountSelected();
// Selected cells turn face up and lose the selection (one deal sound each); all others turn face down.
void CommitSelection();
// Moves the face-up cells (at most 5, in cell order) to the hand slots and lets the rest drop off
// the screen; returns the hand type of the five slot cards.
int BuildHand();
// Draws the occupied cells, toggles selection on a click while SelectionEnabled (within
// SelectLimit), draws the selection markers and eases every cell towards its target.
void DrawGrid();
// Draws the five hand slots raised with a shadow and eases them towards their targets.
void DrawHandRow();
// Draws the points, the points still to go and the per-hand-type totals.
void DrawScorePanel();
// Draws what each hand type pays now, for RevealCount and RiskLevel.
void DrawPayoutColumn();
