// Poker hands: the eleven hand types with wild cards, payouts, totals and the 5000-point milestones.
#pragma once
#include "cards/cards.h"

constexpr int kHandTypes = 11;
extern const char HandNames[kHandTypes][32];
extern const int HandMultipliers[kHandTypes];

// Five card identifiers (no face-down bit) -> hand type 0..10. Pure.
int EvaluateHand(const Card cards[5]);
// trunc(multiplier / divisor) for the reveal count (divisor 1, or (count - 3) * 1.33f).
int PayoutUnits(int handType, int revealCount);
// Applies the payout of `handType` to the Tavro variables; may run the high score entry.
void PayHand(int handType);
