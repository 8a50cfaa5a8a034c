// Hand payouts: the stake times the reduced multiplier, the totals and the 5000-point milestones.
#include "games/high_scores.h"
#include "games/poker_hands.h"
#include "games/tavro.h"
#include "scene/scene_objects.h"

void PayHand(int handType) {
  if (handType < 0 || handType >= kHandTypes) return;
  const int old = Points;
  const int pay = PayoutUnits(handType, RevealCount) * RiskLevel;
  Points += pay;
  HandTotals[handType] += pay;
  LastWin = Points - old;
  ResultFrames = 0;
  if (Points / 5000 > old / 5000 && Points > BestPoints) {
    BestPoints = Points;
    StartInstance("OnToken2", 254, 408, AnimLoop, 0, 0, -1);
    StartInstance("OnToken", 254, 408, AnimLoop, 0, 0, -1);
    // The bank of this frame was drawn before the payout: the name entry shows over the next
    // frame, which draws the paid bank.
    OfferHighScoreAtFrameEnd(1, Points, 1);
  }
}
