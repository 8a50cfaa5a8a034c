// The Solitaire game: seven columns, four foundations, stock and waste, dragging, double clicks, undo.
#pragma once
#include "cards/cards.h"

constexpr int kColumnCapacity = 24;   // six face-down cards under a king-to-two run need 19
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
int PointsPerCard();
void ScoreCard(int x, int y, int suit);
void DrawScoreTexts();
void DrawSolitaire();
void StepScorePopup();

void RunSolitaireFrame();
void SaveUndo();
void RestoreUndo();
int AutoMove();
int DoubleClick();
