// The Tavro game: a 5 x 5 grid of face-down cards, turning over, picking a poker hand, payouts.
#pragma once
#include "cards/cards.h"
#include "shell/game_table.h"

enum TavroStateValue : int {
  NewGame = 0, NewHand = 1, Dealing = 2, RevealSelect = 3, HandSelect = 4, ShowResult = 5, GameOver = -6
};
enum CellFlags : uint8_t { CellOccupied = 1, CellSelected = 2, CellFaceUp = 4, CellDropping = 8 };

struct GridCell { Card card; int x, y, targetX, targetY; uint8_t flags; };
struct HandSlot { Card card; int x, y, targetX, targetY; };

extern const int RiskLevels[10];

// Every variable of the Tavro game.
struct TavroGameState {
  int TavroState = NewGame;
  int Points = 0;
  int BestPoints = 0;
  int RiskLevel = 10;
  int RevealCount = 0;
  int SelectLimit = 0;
  int SelectedCount = 0;
  int DealPosition = 0;
  int HandResult = 0;
  int LastWin = 0;
  int ResultFrames = 0;
  int PromptReveal = 0;
  int GameOverFrames = 0;
  int SelectionEnabled = 0;
  int DealCounter = 0;  // cards dealt into the grid in this hand (0 to 25)
  int HandTotals[11] = {};
  GridCell Grid[25] = {};
  HandSlot HandSlots[5] = {};
  uint32_t FrameStart = 0;  // tick count at which the previous frame began
  // Key play (games/tavro_keys): the focus (a cell 0 to 24, 25 DEAL), the column DEAL was
  // reached from, this frame's click on a cell (-1 none) and on DEAL, whether the panel was
  // over the table, and whether the win was said.
  int KeyFocus = 0;
  int KeyFocusColumn = 0;
  int KeyClick = -1;
  int KeyDeal = 0;
  int KeyCovered = 0;
  int KeyWinSaid = 0;
};
extern TavroGameState Tavro;

// The Tavro game's row of the table of games.
extern const GameRecord TavroGame;
// The Tavro panel of the options overlay (RunGamePanel of TavroGame); 1 asks it to close.
int TavroPanel();

// One frame of the game: waits until 33 ms have passed since the previous frame began, installs
// TavroPanel, reads the input, steps the state and draws the table into the Screen.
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
// 1 while the game is won: a game under way whose bank reached 5,000,000. Its frame then shows
// the winner line and opens the panel until a new game starts; DEAL no longer plays.
int TavroGameWon(const TavroGameState& t);
// Draws the points, the points still to go and the per-hand-type totals.
void DrawScorePanel();
// Draws what each hand type pays now, for RevealCount and RiskLevel.
void DrawPayoutColumn();
