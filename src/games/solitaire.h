// The Solitaire game: seven columns, four foundations, stock and waste, dragging, double clicks, undo.
#pragma once
#include "cards/cards.h"
#include "shell/game_table.h"

constexpr int kColumnCapacity = 24;   // six face-down cards under a king-to-two run make 18
constexpr int kFoundationCapacity = 16;
constexpr int kPileCapacity = 64;

enum SolitaireStateValue : int {
  SolSetup = -1, SolNewDeal = 0, SolFillStock = 8, SolPlay = -2, SolToWaste = -3, SolToStock = -4
};
enum MoveSourceValue : int { FromNone = 0, FromStock = 1, FromWaste = 2, FromColumnCard = 3, FromColumnStack = 4 };

struct Pile { Card cards[kPileCapacity]; int count; };

struct ScorePopupRecord { int value, x, y, frames; };

// One level of undo: every pile at full capacity, the counts and the score.
struct UndoSnapshot {
  Card foundations[4][kFoundationCapacity];
  Card columns[7][kColumnCapacity];
  Card stock[kPileCapacity];
  Card waste[kPileCapacity];
  int foundationCount[4];
  int columnCount[7];
  int stockCount, wasteCount;
  int totalScore, playThrough;
};

// Every variable of the Solitaire game.
struct SolitaireGameState {
  int SolitaireState = SolSetup;
  int DealIndex = 0;
  int MoveSource = FromNone;
  int MoveColumn = 0;  // the column the held cards came from
  int DrawCount = 3;
  int UndoAvailable = 0;
  int SolitaireStarted = 0;
  uint32_t DealTimer = 0;
  Card Tableau[7][kColumnCapacity] = {};
  int TableauCount[7] = {};
  Card Foundations[4][kFoundationCapacity] = {};
  int FoundationCount[4] = {};
  Pile Stock = {}, Waste = {}, HeldCards = {};
  int ColumnExtent[7] = {};
  // Scoring and display
  int TotalScore = 0;
  int PlayThrough = 0;
  ScorePopupRecord ScorePopup = {};
  UndoSnapshot Undo = {};
  int DoubleClickCounter = 0;  // the double-click window: steps left and the tick of the last step
  uint32_t DoubleClickTick = 0;
  uint32_t FrameStart = 0;  // tick count at which the previous frame began
  // Key play (games/solitaire_keys): the focus (the rows as drawn: 0 the four foundations, 1
  // the columns, 2 the stock and the waste; the place kept in each row), how many face-up cards
  // a column pick takes, whether the held cards were picked by the keys, this frame's Enter, H
  // and Backspace, and whether the panel was over the table.
  int KeyRow = 2;
  int KeyPlace[3] = {0, 0, 0};
  int KeyTake = 1;
  int KeyHolding = 0;
  int KeyAct = 0, KeyHome = 0, KeyBack = 0;
  int KeyCovered = 0;
};
extern SolitaireGameState Solitaire;

// The Solitaire game's row of the table of games.
extern const GameRecord SolitaireGame;
// The Solitaire panel of the options overlay (RunGamePanel of SolitaireGame); 1 asks it to close.
int SolitairePanel();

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
// installs SolitairePanel, steps the board, draws the table and handles the mouse.
void RunSolitaireFrame();
// The moves the mouse and the keys share, by the rules of the game:
// A click on the stock, which or the waste holds cards: the select sound and SaveUndo; up to
// DrawCount stock cards are held (`turnAtOnce`, as a double click: they fly to the waste at
// once), or the empty stock takes the waste back (a play-through).
void ClickStock(int turnAtOnce);
// Picks the waste's top card (it holds one) with SaveUndo and the select sound; `autoMove`
// sends it home as a double click does.
void PickFromWaste(int autoMove);
// Picks column k's cards from `index` (a face-up card) to its top, with the select sound and
// SaveUndo; `autoMove` sends a single card home as a double click does.
void PickFromColumn(int k, int index, int autoMove);
// Drops the held cards on `pile` alone (0 to 3 the foundations, 4 to 10 the columns) by the
// rules of a drag released there: on it when it takes them, else back where they came from.
// Returns the pile they went on, -1 when they went back.
int DropHeldCardsOn(int pile);
// The pile the held cards came from (11 the stock, 12 the waste, 4 to 10 the columns).
int HeldSourcePile();
// Puts the held cards back where they came from.
void ReturnHeldCards();
// Whether the held cards would go on `pile` (numbered as for DropHeldCardsOn).
bool HeldCardsFit(int pile);

// Copies every pile (at full capacity), the counts, TotalScore and PlayThrough into the one
// snapshot and sets UndoAvailable.
void SaveUndo();
// Copies the snapshot back, empties HeldCards, clears MoveSource and UndoAvailable.
void RestoreUndo();
// Sends the one held card to a foundation or column by the automatic rules; 1 if it moved.
int AutoMove();
// 1 when this frame's left click is the second click of a double click (7-step window).
int DoubleClick();
