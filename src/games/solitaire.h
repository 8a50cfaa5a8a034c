// The Solitaire game: seven columns, four foundations, stock and waste, dragging, double clicks, undo.
#pragma once
#include "cards/cards.h"

constexpr int kColumnCapacity = 24;   // six face-down cards under a king-to-two run make 18
constexpr int kFoundationCapacity = 16;
constexpr int kPileCapacity = 64;

enum SolitaireStateValue : int {
  SolSetup = -1, SolNewDeal = 0, SolFillStock = 8, SolPlay = -2, SolToWaste = -3, SolToStock = -4
};
enum MoveSourceValue : int { FromNone = 0, FromStock = 1, FromWaste = 2, FromColumnCard = 3, FromColumnStack = 4 };

struct Pile { Card cards[kPileCapacity]; int count; };

extern int SolitaireState, DealIndex, MoveSource, MoveColumn, DrawCount, UndoAvailable, SolitaireStarted;
extern uint32_t DealTimer;
extern Card Tableau[7][kColumnCapacity];
extern int TableauCount[7];
extern Card Foundations[4][kFoundationCapacity];
extern int FoundationCount[4];
extern Pile Stock, Waste, HeldCards;
extern int ColumnExtent[7];

// Scoring and display
extern int TotalScore, PlayThrough;
struct ScorePopupRecord { int value, x, y, frames; };
extern ScorePopupRecord ScorePopup;
// (10 - PlayThrough) x DrawCount while PlayThrough is below 10, else DrawCount.
int PointsPerCard();
// Awards one foundation card at the foundation centre (x, y): adds PointsPerCard to TotalScore,
// plays the score sound, starts the popup and the rising suit animation of `suit` (1 to 4).
void ScoreCard(int x, int y, int suit);
// Draws "Play Through", "Pts Per Card" and, while TotalScore is not 0, "Total Score" with values.
void DrawScoreTexts();
// Draws the whole table (outlines, shadows, foundations, columns, stock, waste, held cards) and
// records ColumnExtent for the hit tests.
void DrawSolitaire();
// While the popup has frames left: draws its number with a shadow and moves it 2 pixels up.
void StepScorePopup();

// One frame of the game: waits until 34 ms have passed since the previous frame began,
// installs the Solitaire panel, steps the board, draws the table and handles the mouse.
void RunSolitaireFrame();
// Copies every pile (at full capacity), the counts, TotalScore and PlayThrough into the one
// snapshot and sets UndoAvailable.
void SaveUndo();
// Copies the snapshot back, empties HeldCards, clears MoveSource and UndoAvailable.
void RestoreUndo();
// Sends the one held card to a foundation or column by the automatic rules; 1 if it moved.
int AutoMove();
// 1 when this frame's left click is the second click of a double click (7-step window).
int DoubleClick();
