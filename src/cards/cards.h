// Cards: identifiers and names, the deck folders and script, composed faces, drawing and shuffling.
#pragma once
#include <cstdint>
#include "gfx/image.h"

// 0..51 standard cards (suit = id / 13: spades, hearts, clubs, diamonds; rank = id % 13: ace,
// king, queen, jack, ten .. two), 52 and 53 the wild cards; bit 31 set draws the back.
using Card = int32_t;
constexpr Card CardFaceDown = static_cast<Card>(0x80000000u);
constexpr int kCardCount = 54;

extern const char CardNames[kCardCount][32];
// Piece name per card and position (0 top-left, 1 top-right, 2 centre, 3 bottom-left,
// 4 bottom-right); an entry beginning with a space leaves its position empty. Starts as the
// built-in layout; deck scripts overwrite entries and the values persist across loads.
extern char FaceLayout[kCardCount][5][32];
extern char PipFolder[256];    // corner pieces and the centres of ten to two
extern char CourtFolder[256];  // centres of aces, courts and wild cards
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

// Releases the current deck and loads deck `deck` from "data\decks\deck%02d" (deck 1 when that
// folder has no "deck.txt"): reads the script into PipFolder, CourtFolder and FaceLayout, composes
// all 54 faces on copies of "cardbase.tga", loads back, alpha and the optional translucency mask
// and builds their mirrors. Sets CurrentDeck; the Screen and the text font are restored after,
// text blend and shadow are left on. Missing base, back or alpha images are fatal.
void LoadDeck(int deck);
// Frees every image of the 60-record table and clears each record.
void ReleaseDeck();
// Finds the runs of the four card masks (outline and translucency, both mirrors) for DrawCard;
// LoadDeck calls it once the masks are loaded.
void FindCardMaskRuns();
// Draws `card` centred on (x, y) into the Screen: the mirrored back when bit 31 is set, else its
// face (ids outside 0..53 draw nothing). shadow 1 shades at (left - 1, top + 1); shadow 2 or
// more shades W x (H + shadow) at (left - 1, top - 2) when lifted, (left - 3, top) when not, and
// then draws no card. lift < 0 draws flat through the translucency mask (the outline mask when the
// deck has none); lift >= 0 draws through the outline mask at (left + 2 lift, top - 2 lift).
void DrawCard(Card card, int x, int y, int lift, int shadow);
// DrawCard, leaving out the pixels that `cover`, drawn next at (coverX, coverY) with lift
// coverLift >= 0 and shadow below 2 (so through the outline mask), overwrites with opaque
// pixels; the frame comes out the same as drawing both in full.
void DrawCardUnder(Card card, int x, int y, int lift, int shadow, Card cover, int coverX, int coverY, int coverLift);
// A card drawn later with DrawCard at (x, y) with lift >= 0 and shadow below 2.
struct CardPlace {
  Card card;
  int x, y, lift;
};
// DrawCard leaving out what the `count` cards of `covers`, all drawn later, overwrite with opaque
// pixels: the shadow's pixels under any of them, the card's own under the first (and, when
// this call draws the card with lift >= 0, the shadow's under the card itself). The frame
// comes out the same as drawing all in full.
void DrawCardCovered(Card card, int x, int y, int lift, int shadow, const CardPlace* covers, int count);
struct MaskCover;
// The cover of a card drawn at `place` (see MaskCover); false when its draw copies no
// opaque runs that can be relied on (a flat draw, runs not found, a picture smaller than the mask).
bool CardCoverOf(const CardPlace& place, MaskCover* out);
// Shuffles DeckOrder[0 .. count-1] in place with NextRandom; a count other than the previous
// call's first resets those entries to 0, 1, .. count-1. Counts outside 1..54 do nothing.
void ShuffleCards(int count);
