// The built-in face layout: which piece goes at each of the five positions of every card.
#include <cstring>
#include "cards/cards.h"
#include "cards/face_layout.h"

// Positions: top-left, top-right, centre, bottom-left, bottom-right; " " leaves one empty.
const char kBuiltInFaceLayout[kCardCount][5][32] = {
    {"A", " ", "bigspade", " ", "A"},
    {"crown", "smspade", "K_spade", "smspade", "crown"},
    {"smspade", "crown", "Q_spade", "crown", "smspade"},
    {"crown", "smspade", "J_spade", "smspade", "crown"},
    {"smspade", " ", "10", " ", "smspade"},
    {"smspade", " ", "9", " ", "smspade"},
    {"smspade", " ", "8", " ", "smspade"},
    {"smspade", " ", "7", " ", "smspade"},
    {"smspade", " ", "6", " ", "smspade"},
    {"smspade", " ", "5", " ", "smspade"},
    {"smspade", " ", "4", " ", "smspade"},
    {"smspade", " ", "3", " ", "smspade"},
    {"smspade", " ", "2", " ", "smspade"},
    {" ", "A", "bigheart", "A", " "},
    {"crown", "smheart", "K_heart", "smheart", "crown"},
    {"smheart", "crown", "Q_heart", "crown", "smheart"},
    {"crown", "smheart", "J_heart", "smheart", "crown"},
    {"smheart", " ", "10", " ", "smheart"},
    {"smheart", " ", "9", " ", "smheart"},
    {"smheart", " ", "8", " ", "smheart"},
    {"smheart", " ", "7", " ", "smheart"},
    {"smheart", " ", "6", " ", "smheart"},
    {"smheart", " ", "5", " ", "smheart"},
    {"smheart", " ", "4", " ", "smheart"},
    {"smheart", " ", "3", " ", "smheart"},
    {"smheart", " ", "2", " ", "smheart"},
    {"A", " ", "bigclub", " ", "A"},
    {"crown", "smclub", "K_club", "smclub", "crown"},
    {"crown", "smclub", "Q_club", "smclub", "crown"},
    {"smclub", "crown", "J_club", "crown", "smclub"},
    {"smclub", " ", "10", " ", "smclub"},
    {"smclub", " ", "9", " ", "smclub"},
    {"smclub", " ", "8", " ", "smclub"},
    {"smclub", " ", "7", " ", "smclub"},
    {"smclub", " ", "6", " ", "smclub"},
    {"smclub", " ", "5", " ", "smclub"},
    {"smclub", " ", "4", " ", "smclub"},
    {"smclub", " ", "3", " ", "smclub"},
    {"smclub", " ", "2", " ", "smclub"},
    {"A", " ", "bigdiam", " ", "A"},
    {"crown", "smdiam", "K_diam", "smdiam", "crown"},
    {"smdiam", "crown", "Q_diam", "crown", "smdiam"},
    {"crown", "smdiam", "J_diam", "smdiam", "crown"},
    {"smdiam", " ", "10", " ", "smdiam"},
    {"smdiam", " ", "9", " ", "smdiam"},
    {"smdiam", " ", "8", " ", "smdiam"},
    {"smdiam", " ", "7", " ", "smdiam"},
    {"smdiam", " ", "6", " ", "smdiam"},
    {"smdiam", " ", "5", " ", "smdiam"},
    {"smdiam", " ", "4", " ", "smdiam"},
    {"smdiam", " ", "3", " ", "smdiam"},
    {"smdiam", " ", "2", " ", "smdiam"},
    {"smspade", "smheart", "WILD", "smdiam", "smclub"},
    {"smspade", "smheart", "WILD", "smdiam", "smclub"},
};

// The working layout that face composition reads: the row is the card (13 per suit, then the two
// wild cards), the column is the position. Each name has room for 31 characters and its
// terminator, which is the limit the script reader passes when it overwrites an entry. LoadDeck
// does not reset the table itself, so entries set by one script stay until another script or
// ResetFaceLayout replaces them.
char FaceLayout[kCardCount][5][32];

// Copies whole 32-byte fields, so nothing of a longer script name survives behind a shorter
// built-in one. The size is taken from the destination, so both tables must keep the same
// dimensions. PipFolder and CourtFolder are not touched.
void ResetFaceLayout() { std::memcpy(FaceLayout, kBuiltInFaceLayout, sizeof FaceLayout); }

namespace {
// Fills FaceLayout during static initialisation, before any deck is loaded from main code; the
// comma expression runs the reset and then yields true. The built-in table is constant data and is
// ready by then, but an initialiser in another source file may run earlier and would see only
// empty names.
const bool kLayoutReady = (ResetFaceLayout(), true);
}  // namespace
