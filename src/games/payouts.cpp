// Hand payouts: the stake times the reduced multiplier, the totals and the 5000-point milestones.
#include "games/high_scores.h"
#include "games/poker_hands.h"
#include "games/tavro.h"
#include "scene/scene_objects.h"

void PayHand(int handType) {
  if (handType < 0 || handType >= kHandTypes) return;
  const int old = Tavro.Points;
  const int pay = PayoutUnits(handType, Tavro.RevealCount) * Tavro.RiskLevel;
  Tavro.Points += pay;
  Tavro.HandTotals[handType] += pay;
  Tavro.LastWin = Tavro.Points - old;
  Tavro.ResultFrames = 0;
  if (Tavro.Points / 5000 > old / 5000 && Tavro.Points > Tavro.BestPoints) {
    Tavro.BestPoints = Tavro.Points;
    StartInstance("OnToken2", 254, 408, AnimLoop, 0, 0, -1);
    StartInstance("OnToken", 254, 408, AnimLoop, 0, 0, -1);
    // The bank of this frame was drawn before the payout: the name entry shows over the next
    // frame, which draws the paid bank.
    OfferHighScoreAtFrameEnd(TavroGame.highScoreTable, Tavro.Points, 1);
  }
}
