// What the game says: every sentence of the speech is built here, from the card names, the piles and the results.
#pragma once
#include <cstddef>

#include "cards/cards.h"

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
