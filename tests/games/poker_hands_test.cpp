// Poker hand tests: the full census of the 54-card deck, example hands and the payout units.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "games/poker_hands.h"

namespace {

// "As", "10h", "W" -> card id; the first W is wild card 52, the second 53.
std::array<Card, 5> ParseHand(const std::string& text) {
  // Ids run suit by suit, 13 to a suit in the order of "shcd", with the ace first and the two
  // last: "10h" is 1 * 13 + 4 = 17.
  std::array<Card, 5> hand{};
  std::istringstream in(text);
  std::string token;
  int n = 0, wilds = 0;
  while (in >> token) {
    EXPECT_LT(n, 5) << text;
    // EXPECT_LT records the failure but does not stop, so this break keeps a sixth token from
    // writing past the array.
    if (n >= 5) break;
    if (token == "W") {
      // The count has no cap: the hand of five W below gets ids 52 to 56, the last three beyond
      // the 54-card deck.
      hand[n++] = 52 + wilds++;
      continue;
    }
    // The suit is the last character, which leaves one or two characters for the rank, as in
    // "10h".
    const char suitChar = token.back();
    const std::string rank = token.substr(0, token.size() - 1);
    const int suit = std::string("shcd").find(suitChar);
    int rankIndex;
    if (rank == "A") rankIndex = 0;
    else if (rank == "K") rankIndex = 1;
    else if (rank == "Q") rankIndex = 2;
    else if (rank == "J") rankIndex = 3;
    else rankIndex = 14 - std::stoi(rank);
    hand[n++] = suit * 13 + rankIndex;
  }
  EXPECT_EQ(n, 5) << text;
  return hand;
}

TEST(PokerHands, CensusOfAllFiveCardHands) {
  long counts[kHandTypes] = {};
  long total = 0;
  Card hand[5];
  // Each id starts above the one before it, so every set of five is visited once, in ascending
  // order: 54 * 53 * 52 * 51 * 50 / 120 = 3162510 hands.
  for (hand[0] = 0; hand[0] < 54; ++hand[0])
    for (hand[1] = hand[0] + 1; hand[1] < 54; ++hand[1])
      for (hand[2] = hand[1] + 1; hand[2] < 54; ++hand[2])
        for (hand[3] = hand[2] + 1; hand[3] < 54; ++hand[3])
          for (hand[4] = hand[3] + 1; hand[4] < 54; ++hand[4]) {
            const int type = EvaluateHand(hand);
            // The type indexes counts below, so a value out of range must end the test here.
            ASSERT_GE(type, 0);
            ASSERT_LT(type, kHandTypes);
            ++counts[type];
            ++total;
          }
  EXPECT_EQ(total, 3162510);
  // Indexed by hand type; the entries add up to the total above. The 78 fives of a kind are 13
  // ranks times 6: four naturals with either wild card, or one of four triples with both.
  const long expected[kHandTypes] = {1303560, 1439952, 123552, 234408, 30228, 11520,
                                     9360,    9360,    416,    78,     76};
  for (int t = 0; t < kHandTypes; ++t) EXPECT_EQ(counts[t], expected[t]) << HandNames[t];
}

TEST(PokerHands, ExampleHands) {
  // The ace counts only as high here, so ace to five is no hand.
  const struct { const char* hand; const char* result; } cases[] = {
    {"As Ks Qs Js 10s", "ROYAL FLUSH"},
    {"Ks Qs Js 10s W", "ROYAL FLUSH"},
    {"Qs Ks As W W", "ROYAL FLUSH"},
    {"9h 10h Jh Qh W", "STRAIT FLUSH"},
    {"2s 3s 4s 5s 6s", "STRAIT FLUSH"},
    {"Ah 2c 3d 4s 5h", "NOHAND"},
    {"3h 4c 6d 7s W", "STRAIT"},
    {"Jh Kc Ad W W", "STRAIT"},
    {"5h 8c 9d W W", "THREE OF A KIND"},
    {"10h Kc Ad W W", "THREE OF A KIND"},
    {"3h 8c Jd W W", "THREE OF A KIND"},
    {"7h 7c 7d W W", "FIVE OF A KIND"},
    {"2h 2c 2d 2s W", "FIVE OF A KIND"},
    {"3h 3c 9d 9s W", "FULL HOUSE"},
    {"Ks As W W 2s", "FLUSH"},
    {"Ah Ac Kd Ks 2h", "TWO PAIR"},
    {"2h 2c 5d 9s Jh", "PAIR"},
    // Further rules: four built above the lowest rank, a lone wild card, five wild-free naturals.
    {"2h 9c 9d 9s W", "FOUR OF A KIND"},
    {"2h 5c 8d Js W", "PAIR"},
    {"3h 3c 3d 9s 9h", "FULL HOUSE"},
    {"4s 5h 6c 7d 8s", "STRAIT"},
    {"2h 7h 9h Jh Kh", "FLUSH"},
    {"W W W W W", "FIVE OF A KIND"},
  };
  for (const auto& c : cases) {
    const auto hand = ParseHand(c.hand);
    // Cards arrive in the order written, so "Ks As W W 2s" also tries an unsorted hand, which the
    // census never does.
    const int type = EvaluateHand(hand.data());
    EXPECT_STREQ(HandNames[type], c.result) << c.hand;
  }
}

TEST(PokerHands, PayoutUnitsByRevealCount) {
  // Type 0 has no column, hence t - 1 below. Four revealed cards pay three quarters of the first
  // row, rounded down: 25 becomes 18.
  const struct { int reveal; int units[10]; } rows[] = {
    {1, {3, 5, 7, 9, 25, 50, 75, 100, 250, 500}},
    {3, {3, 5, 7, 9, 25, 50, 75, 100, 250, 500}},
    {4, {2, 3, 5, 6, 18, 37, 56, 75, 187, 375}},
    {5, {1, 1, 2, 3, 9, 18, 28, 37, 93, 187}},
    {8, {0, 0, 1, 1, 3, 7, 11, 15, 37, 75}},
    {13, {0, 0, 0, 0, 1, 3, 5, 7, 18, 37}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(PayoutUnits(0, row.reveal), 0);
    for (int t = 1; t < kHandTypes; ++t)
      EXPECT_EQ(PayoutUnits(t, row.reveal), row.units[t - 1]) << "reveal " << row.reveal << " " << HandNames[t];
  }
}

}  // namespace
