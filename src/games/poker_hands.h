// Poker hands: the eleven hand types with wild cards, payouts, totals and the 5000-point milestones.
#pragma once
#include "cards/cards.h"

constexpr int kHandTypes = 11;
extern const char HandNames[kHandTypes][32];
extern const int HandMultipliers[kHandTypes];

// Five card identifiers (the face-down bit is ignored; 52, 53 and out-of-range values are wild)
// -> hand type 0..10. Pure; no allocation.
int EvaluateHand(const Card cards[5]);
// trunc(multiplier / divisor) for the reveal count (divisor 1, or (count - 3) * 1.33f);
// 0 for a hand type outside 0..10.
int PayoutUnits(int handType, int revealCount);
// Adds PayoutUnits x RiskLevel to Points and HandTotals, sets LastWin and clears ResultFrames;
// past a new 5000-point mark above BestPoints starts the token animations and offers the
// high score (which may run the name entry). Hand types outside 0..10 are ignored.
void PayHand(int handType);
