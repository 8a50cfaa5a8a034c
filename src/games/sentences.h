// What the game says: every sentence of the speech is built here, from the card names, the piles and the results.
#pragma once
#include <cstddef>

#include "cards/cards.h"
#include "games/solitaire.h"
#include "games/tavro.h"

// A sentence being built, in a fixed buffer (no allocation); what does not fit is left out.
struct Sentence {
  static constexpr size_t kCapacity = 1536;
  char text[kCapacity] = {};
  size_t length = 0;
  // Appends `part` as it stands.
  Sentence& Add(const char* part);
  // Appends printf-style text (at most 255 bytes).
  Sentence& Format(const char* format, ...);
  // Appends a number with commas between the thousands: 2040 as "2,040".
  Sentence& Number(int value);
  // Appends the spoken name of `card` (the face-down bit ignored): "Queen of hearts", "Ten of
  // clubs"; both wild cards (52, 53) are "Wild card"; an id outside 0..53 is "a card".
  Sentence& CardName(Card card);
  // Appends ", " unless the sentence is empty.
  Sentence& Comma();
  // Appends ". " unless the sentence is empty or already ends a sentence.
  Sentence& Stop();
};

// A card of the Tavro grid, cell 0..24 (row = cell / 5, card = cell mod 5, each counted from 1):
// "Queen of hearts, face up, row 2 card 3", "Face down, row 1 card 1", with ", picked" when
// the player has picked it; a wild card face up is "Wild card, face up, ...".
Sentence GridCardSentence(Card card, bool faceUp, bool picked, int cell);

// A Solitaire column k (0..6, spoken from 1) of `count` cards, index 0 its bottom: its top
// card, the face-up run it ends when longer than one, and how many cards lie hidden under
// them: "Column 4, Seven of clubs, 3 hidden", "Column 2, Five of hearts, run of 3 from Seven of
// hearts", "Column 7, empty".
Sentence ColumnSentence(int column, const Card* cards, int count);
// The stock: "Stock, 24 cards", "Stock, 1 card"; empty: "Stock, empty" and, while the waste
// holds cards, "Stock, empty, the waste turns back".
Sentence StockSentence(int count, int wasteCount);
// The waste, its top card last in `cards`: "Waste, Three of spades, 8 cards", "Waste, empty".
Sentence WasteSentence(const Card* cards, int count);
// Foundation k (0..3, spoken from 1): "Foundation 1, Ace of hearts", "Foundation 2, empty".
Sentence FoundationSentence(int foundation, const Card* cards, int count);

// The name of a hand type as said: "Two pair", "Strait flush", "No hand" (from HandNames).
Sentence HandName(int handType);
// A hand's result: "Two pair, pays 50. Bank 2,040".
Sentence HandResultSentence(int handType, int pay, int bank);

// The name entry of a high score. Opening, for a score at `place` (1 the best, 10 the last):
// "High score 5,010, place 1 of 10. Initials A A A: Left and Right choose a letter, Up and Down
// change it, Enter keeps them".
Sentence HighScoreEntrySentence(int score, int place, const char* initials);
// The letter under the cursor (0 to 2) after an arrow: "Letter 2, B".
Sentence InitialsLetterSentence(int cursor, char letter);
// The initials kept: "Kept C A B".
Sentence InitialsKeptSentence(const char* initials);

// ---- the Tavro table ----------------------------------------------------------------------------
// A grid card as the keys find it: GridCardSentence of the cell, or "Row 2 card 3, empty" for
// a cell without a card in the grid (not dealt yet, gone to the hand, falling away).
Sentence GridCellSentence(const TavroGameState& t, int cell);
// What DEAL does now, or why it does nothing: "Deal, turns over 3 cards", "Deal: pick 1 to 13
// cards to turn over first", "Deal, plays the hand", "Deal: pick 5 cards first, 2 picked",
// "Deal, the next hand", "Deal: the cards are still coming", "Deal: the game is over".
Sentence DealSentence(const TavroGameState& t);
// A click on a grid card while picking: `picked` it is picked now, `refused` the limit kept it
// out: "Picked, 3 of 13", "Put back, 2 of 13", "No more: 13 of 13 picked".
Sentence PickSentence(bool picked, bool refused, int count, int limit);
// What to do in this phase: "Pick 1 to 13 cards to turn over, then deal", "Pick 5 cards for a
// poker hand, then deal", "Deal starts the next hand", "Dealing", "Game over"; once the game is
// won (TavroGameWon), "You're a winner. Start New Game plays again".
Sentence TavroPromptSentence(const TavroGameState& t);
// The 25 cards are down: "New hand. Bank 1,990. Pick 1 to 13 cards to turn over, then deal".
Sentence DealtSentence(const TavroGameState& t);
// The first DEAL turned the picked cards over: "Turned over: Queen of hearts, Wild card. Pick 5
// cards for a poker hand, then deal".
Sentence TurnedSentence(const TavroGameState& t);
// The end of a game: "Game over. Bank 0", or "You're a winner! Bank 5,000,120".
Sentence TavroEndSentence(const TavroGameState& t, bool won);
// Back at the table from the panel: "Tavro. Bank 2,000. Pick 1 to 13 cards to turn over, then deal".
Sentence TavroScreenSentence(const TavroGameState& t);
// The whole table (the state key): the bank, what is still to win and the risk, then by phase
// the cards picked, the cards turned over, or the hand and its result.
Sentence TavroTableSentence(const TavroGameState& t);

// ---- the Solitaire table ------------------------------------------------------------------------
// Piles as the keys number them: 0 to 3 the foundations, 4 to 10 the columns, 11 the stock, 12
// the waste.
enum SolitairePile : int { PileFoundation = 0, PileColumn = 4, PileStock = 11, PileWaste = 12 };
// The pile as it lies: StockSentence, WasteSentence, FoundationSentence or ColumnSentence.
Sentence PileSentence(const SolitaireGameState& g, int pile);
// How many face-up cards of column k a pick takes: "1 card, Seven of clubs", "3 cards, from Nine
// of clubs".
Sentence TakeSentence(const SolitaireGameState& g, int column, int take);
// The held cards, bottom first: "Seven of clubs", "3 cards from Nine of clubs".
Sentence HeldSentence(const SolitaireGameState& g);
// A pile's name in a move: "column 4", "foundation 1", "the waste", "the stock".
Sentence PileName(int pile);
// The cards picked by the keys: "Picked Seven of clubs", "Picked 3 cards from Nine of clubs".
Sentence PickedSentence(const SolitaireGameState& g);
// A pile the held cards may go on, as the keys reach it: its PileSentence and whether they fit
// (", fits" or ", does not fit"), or ", where they came from".
Sentence TargetSentence(const SolitaireGameState& g, int pile, int source);
// A move made: "Seven of clubs to column 4", "Ace of hearts to foundation 1, 30 points";
// `what` is HeldSentence of the cards before the move.
Sentence MovedSentence(const char* what, int pile, int points);
// A drop that did not fit: "Seven of clubs does not go on column 4. Back on column 3".
Sentence RefusedSentence(const char* what, int pile, int source);
// Held cards put back: "Back on column 3".
Sentence BackSentence(int source);
// A card with nowhere to go home: "Seven of clubs has nowhere to go".
Sentence NowhereSentence(const char* what);
// The stock clicked: "Turned 3 cards, Three of spades on the waste" (`top` the card that ends on
// the waste), or "The waste turns back into the stock, play through 2".
Sentence StockTurnSentence(int turned, Card top, int playThrough, bool wasteBack);
// The deal is done: "Cards dealt. Column 1, King of hearts. Column 2, ... Stock 24 cards".
Sentence SolitaireDealtSentence(const SolitaireGameState& g);
// The board cleared: "You're a winner! Score 1,230".
Sentence SolitaireWinSentence(int score);
// Back at the table from the panel: "Solitaire. Score 120. Stock 14 cards", "Solitaire. Dealing".
Sentence SolitaireScreenSentence(const SolitaireGameState& g);
// The whole table (the state key): the score, the play-through and what a card pays, every
// pile, and the cards held: "Holding Seven of clubs from column 3".
Sentence SolitaireTableSentence(const SolitaireGameState& g);

// ---- the menus ----------------------------------------------------------------------------------
// What a control is said as beside its label: nothing, the value in use, a button that does
// nothing now, the deck or location in use, the track playing.
enum class ControlState { Plain, Selected, Unavailable, InUse, Playing };
// A control of the panel, the track list or a picker as the keys find it: its label (leading
// blanks left out) and its state: "Music Volume 3, selected", "Undo Last Play, not available".
Sentence ControlSentence(const char* label, ControlState state = ControlState::Plain);
// A value of a choice row: the row's label (a closing ':' left out) and the value drawn:
// "Music Volume Off", "Number Of Cards To Draw 2".
Sentence ValueSentence(const char* rowLabel, const char* value);
// A risk level value: "Point Risk Level 3, 50 points".
Sentence RiskLevelSentence(int value, int points);
// A game's switch button: "Play Solitaire".
Sentence SwitchSentence(const char* gameName);
// A pointer style preview: "Pointer style 2" (set 0 to 2 spoken from 1).
Sentence PointerStyleSentence(int set);
// A picker entry: "Deck 3", "Location 2".
Sentence PickerEntrySentence(const char* item, int number);
// A track of the music list: its file name (at most `length` bytes) up to its first '.'.
Sentence TrackSentence(const char* fileName, size_t length);
// A screen opening on its focused control: "Options. Start New Game".
Sentence ScreenSentence(const char* title, const char* focused);
