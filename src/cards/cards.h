// Cards: identifiers and names, the deck folders and script, composed faces, drawing and shuffling.
#pragma once
#include <cstdint>
#include "gfx/image.h"

using Card = int32_t;
constexpr Card CardFaceDown = static_cast<Card>(0x80000000u);
constexpr int kCardCount = 54;

extern const char CardNames[kCardCount][32];
extern char FaceLayout[kCardCount][5][32];
extern char PipFolder[256];
extern char CourtFolder[256];
extern int CurrentDeck;
extern Card DeckOrder[kCardCount];

// The 60 deck images: 54 faces, back, alpha, translucency, then the three mirrors.
extern Image DeckImages[60];
extern Image* const CardFaces;       // DeckImages + 0
extern Image& CardBack;
extern Image& CardAlpha;
extern Image& CardTrans;
extern Image& CardBackMirror;
extern Image& CardAlphaMirror;
extern Image& CardTransMirror;

void LoadDeck(int deck);
void ReleaseDeck();
// (x, y) is the card's centre.
void DrawCard(Card card, int x, int y, int lift, int shadow);
void ShuffleCards(int count);
