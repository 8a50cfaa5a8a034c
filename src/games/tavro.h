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
extern int HandTotals[11];
extern const int RiskLevels[10];
extern GridCell Grid[25];
extern HandSlot HandSlots[5];

void RunTavroFrame();
int DealButton(int enabled);
void CountSelected();
void CommitSelection();
int BuildHand();
void DrawGrid();
void DrawHandRow();
void DrawScorePanel();
void DrawPayoutColumn();
