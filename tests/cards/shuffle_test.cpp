// The shared generator's sequence and the shuffle of the deal order.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include "cards/cards.h"
#include "cards/random.h"

TEST(Random, FirstValuesFromKnownSeeds) {
  struct Case { uint32_t seed; std::array<int, 5> values; };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500, 19169}},
      {0, {38, 7719, 21238, 2437, 8855}},
  };
  for (const Case& c : cases) {
    SeedRandom(c.seed);
    for (int v : c.values) EXPECT_EQ(NextRandom(), v) << "seed " << c.seed;
  }
}

TEST(Random, StaysBelow32768AndWrapsTheState) {
  SeedRandom(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int v = NextRandom();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

TEST(Shuffle, ProbesUpwardPastTakenEntries) {
  // Seed 1 gives 41, 18467, 6334: 41 % 3 = 2, 18467 % 3 = 2 (taken, wraps to 0), 6334 % 3 = 1.
  SeedRandom(1);
  ShuffleCards(3);
  EXPECT_EQ(DeckOrder[0], 2);
  EXPECT_EQ(DeckOrder[1], 0);
  EXPECT_EQ(DeckOrder[2], 1);
}

// The permutation a shuffle from the ordered deck makes with the generator at `state`.
std::array<Card, 54> FreshShuffle(uint32_t state) {
  ShuffleCards(52);  // a different count forces the next call to start from the ordered deck
  RandomState = state;
  ShuffleCards(54);
  std::array<Card, 54> out;
  std::copy(DeckOrder, DeckOrder + 54, out.begin());
  return out;
}

TEST(Shuffle, CountChangeStartsFromOrderSameCountPermutesCurrentOrder) {
  SeedRandom(13 * 17);
  const uint32_t state = RandomState;
  const auto p = FreshShuffle(state);
  std::array<Card, 54> sorted = p;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 54; ++i) ASSERT_EQ(sorted[i], i);
  EXPECT_FALSE(std::is_sorted(p.begin(), p.end()));

  // Same count again with the same generator state: the same picks applied to the shuffled order.
  RandomState = state;
  ShuffleCards(54);
  for (int i = 0; i < 54; ++i) EXPECT_EQ(DeckOrder[i], p[p[i]]) << i;

  // 52 then 54 again: the 54-card shuffle starts over from 0, 1, ..., 53.
  const auto again = FreshShuffle(state);
  EXPECT_EQ(again, p);
  for (int i = 52; i < 54; ++i) EXPECT_LT(DeckOrder[i], 54);
}

TEST(Shuffle, FiftyTwoLeavesTheWildCardsAlone) {
  SeedRandom(5);
  ShuffleCards(54);
  const Card w52 = DeckOrder[52], w53 = DeckOrder[53];
  ShuffleCards(52);
  std::array<Card, 52> first;
  std::copy(DeckOrder, DeckOrder + 52, first.begin());
  std::sort(first.begin(), first.end());
  for (int i = 0; i < 52; ++i) EXPECT_EQ(first[i], i);
  EXPECT_EQ(DeckOrder[52], w52);
  EXPECT_EQ(DeckOrder[53], w53);
}
