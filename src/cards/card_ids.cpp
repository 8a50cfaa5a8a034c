// Card identifiers: the 54 card names and the shared deal order.
#include "cards/cards.h"

// Holds the display names, indexed by card id, and the deal order shared by the card code. Row
// order is part of the id scheme: id 28 is 2 * 13 + 2, the third clubs entry, "Queen of Clubs".
// Strip CardFaceDown from an id before indexing.
const char CardNames[kCardCount][32] = {
    "Ace of Spades", "King of Spades", "Queen of Spades", "Jack of Spades", "Ten of Spades",
    "Nine of Spades", "Eight of Spades", "Seven of Spades", "Six of Spades", "Five of Spades",
    "Four of Spades", "Three of Spades", "Two of Spades",
    "Ace of Hearts", "King of Hearts", "Queen of Hearts", "Jack of Hearts", "Ten of Hearts",
    "Nine of Hearts", "Eight of Hearts", "Seven of Hearts", "Six of Hearts", "Five of Hearts",
    "Four of Hearts", "Three of Hearts", "Two of Hearts",
    "Ace of Clubs", "King of Clubs", "Queen of Clubs", "Jack of Clubs", "Ten of Clubs",
    "Nine of Clubs", "Eight of Clubs", "Seven of Clubs", "Six of Clubs", "Five of Clubs",
    "Four of Clubs", "Three of Clubs", "Two of Clubs",
    "Ace of Diamonds", "King of Diamonds", "Queen of Diamonds", "Jack of Diamonds", "Ten of Diamonds",
    "Nine of Diamonds", "Eight of Diamonds", "Seven of Diamonds", "Six of Diamonds", "Five of Diamonds",
    "Four of Diamonds", "Three of Diamonds", "Two of Diamonds",
    "Wild Card #1", "Wild Card #2",
};

// Zeros are not a deal: each entry is id 0, the ace of spades, until ShuffleCards fills in
// distinct ids.
Card DeckOrder[kCardCount] = {};
