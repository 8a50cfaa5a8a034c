// Poker hands: hand names and multipliers, the wild-card evaluator and the payout units.
#include "games/poker_hands.h"

#include <cstdint>

const char HandNames[kHandTypes][32] = {
  "NOHAND", "PAIR", "TWO PAIR", "THREE OF A KIND", "STRAIT", "FLUSH",
  "FULL HOUSE", "FOUR OF A KIND", "STRAIT FLUSH", "FIVE OF A KIND", "ROYAL FLUSH",
};

const int HandMultipliers[kHandTypes] = {0, 3, 5, 7, 9, 25, 50, 75, 100, 250, 500};

namespace {

enum : int {
  kNoHand = 0, kPair = 1, kTwoPair = 2, kThree = 3, kStraight = 4, kFlush = 5,
  kFullHouse = 6, kFour = 7, kStraightFlush = 8, kFive = 9, kRoyalFlush = 10,
};

constexpr int kWildRank = 0;
constexpr int kAceRank = 13;
constexpr int kTenRank = 9;
constexpr int kJackRank = 10;

constexpr void SortPair(int& a, int& b) {
  const int lo = a < b ? a : b;
  const int hi = a < b ? b : a;
  a = lo;
  b = hi;
}

// Group sizes (minus one) of the first two repeated ranks in a sorted run of naturals.
constexpr void FindGroups(const int* rank, int n, int& g1, int& g2) {
  g1 = 0;
  g2 = 0;
  int i = 0;
  while (i < n) {
    int j = i + 1;
    while (j < n && rank[j] == rank[i]) ++j;
    if (j - i > 1) {
      if (g1 == 0) {
        g1 = j - i - 1;
      } else {
        g2 = j - i - 1;
        return;
      }
    }
    i = j;
  }
}

constexpr int GroupRule(const int* rank, int n, int wild) {
  int g1 = 0, g2 = 0;
  FindGroups(rank, n, g1, g2);
  if (g2 + wild >= 3) {
    g2 += wild;
  } else if (g1 + wild >= 3) {
    g1 += wild;
  } else if (g1 == g2 && g1 != 0) {
    g2 += wild;
  } else if (g2 == 0 && g1 >= 1) {
    g1 += wild;
  } else {
    for (int k = 0; k < wild; ++k) (k % 2 == 0 ? g1 : g2) += 1;
  }
  switch (g2) {
    case 0:
      if (g1 == 3) return kFour;
      if (g1 == 2) return kThree;
      if (g1 == 1) return kPair;
      return kNoHand;
    case 3:
      return g1 == 0 ? kFour : kNoHand;
    case 2:
      if (g1 == 1) return kFullHouse;
      if (g1 == 0) return kThree;
      return kNoHand;
    case 1:
      if (g1 == 2) return kFullHouse;
      if (g1 == 1) return wild == 2 ? kThree : kTwoPair;
      if (g1 == 0) return kPair;
      return kNoHand;
    default:
      return kNoHand;
  }
}

// The hand type of five ranks sorted lowest first (0 = wild card, 1 = two .. 13 = ace) and
// whether every natural card has one suit.
constexpr int Classify(const int r[5], bool flush) {
  int wild = 0;
  while (wild < 5 && r[wild] == kWildRank) ++wild;
  if (wild == 5) return kFive;
  const int* nat = r + wild;
  const int n = 5 - wild;

  const int low = nat[0];
  int nLow = 1;
  while (nLow < n && nat[nLow] == low) ++nLow;
  if (wild + nLow >= 5) return kFive;

  const bool four = wild + nLow >= 4;

  // Straight sequence: naturals in order, one wild card at most per gap, leftovers above the top.
  int seq[5] = {};
  int len = 0;
  int w = wild;
  if (low > kTenRank && w > 0) {
    seq[len++] = kTenRank;
    --w;
    if (low != kJackRank && w > 0) {
      seq[len++] = kJackRank;
      --w;
    }
  }
  for (int i = 0; i + 1 < n; ++i) {
    seq[len++] = nat[i];
    if (nat[i + 1] != nat[i] + 1 && w > 0) {
      seq[len++] = nat[i] + 1;
      --w;
    }
  }
  seq[len++] = nat[n - 1];
  while (w > 0 && len < 5) {
    seq[len] = seq[len - 1] + 1;
    ++len;
    --w;
  }
  bool straight = len == 5;
  for (int i = 1; straight && i < 5; ++i) straight = seq[i] == seq[i - 1] + 1;

  if (straight && flush) return seq[4] == kAceRank ? kRoyalFlush : kStraightFlush;
  if (flush) return four ? kFour : kFlush;
  if (straight) return four ? kFour : kStraight;
  if (four) return kFour;
  return GroupRule(nat, n, wild);
}

// Sorted rank tuples are numbered by the combinatorial number system of multisets:
// index = sum over i of C(r[i] + i, i + 1), 0 .. kRankTuples - 1.
constexpr int kRanks = 14;
constexpr int kRankTuples = 8568;  // C(18, 5)

constexpr int Choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  long long v = 1;
  for (int i = 1; i <= k; ++i) v = v * (n - k + i) / i;
  return static_cast<int>(v);
}

struct TupleWeights { int w[5][kRanks]; };
constexpr TupleWeights MakeTupleWeights() {
  TupleWeights t{};
  for (int i = 0; i < 5; ++i)
    for (int r = 0; r < kRanks; ++r) t.w[i][r] = Choose(r + i, i + 1);
  return t;
}
constexpr TupleWeights kTupleWeights = MakeTupleWeights();

// Every hand type, indexed by tuple index * 2 + flush, from Classify over all sorted tuples.
struct HandTable { uint8_t type[kRankTuples * 2]; };
constexpr HandTable MakeHandTable() {
  HandTable t{};
  int r[5] = {};
  for (r[0] = 0; r[0] < kRanks; ++r[0])
    for (r[1] = r[0]; r[1] < kRanks; ++r[1])
      for (r[2] = r[1]; r[2] < kRanks; ++r[2])
        for (r[3] = r[2]; r[3] < kRanks; ++r[3])
          for (r[4] = r[3]; r[4] < kRanks; ++r[4]) {
            int index = 0;
            for (int i = 0; i < 5; ++i) index += kTupleWeights.w[i][r[i]];
            t.type[index * 2] = static_cast<uint8_t>(Classify(r, false));
            t.type[index * 2 + 1] = static_cast<uint8_t>(Classify(r, true));
          }
  return t;
}
constexpr HandTable kHandTable = MakeHandTable();

// Per card identifier (slot 54 for wild and out-of-range values): rank and suit bit.
constexpr int kWildSlot = 52;
inline int CardSlot(Card c) {
  const uint32_t id = static_cast<uint32_t>(c) & 0x7FFFFFFFu;
  return id < 52 ? static_cast<int>(id) : kWildSlot;
}
struct CardTables { uint8_t rank[53]; uint8_t suitBit[53]; };
constexpr CardTables MakeCardTables() {
  CardTables t{};
  for (int c = 0; c < 52; ++c) {
    t.rank[c] = static_cast<uint8_t>(13 - c % 13);
    t.suitBit[c] = static_cast<uint8_t>(1 << (c / 13));
  }
  t.rank[kWildSlot] = kWildRank;
  t.suitBit[kWildSlot] = 0;
  return t;
}
constexpr CardTables kCardTables = MakeCardTables();
constexpr const uint8_t* kCardRank = kCardTables.rank;
constexpr const uint8_t* kCardSuitBit = kCardTables.suitBit;

}  // namespace

int EvaluateHand(const Card cards[5]) {
  // Naturals get rank 1 (two) to 13 (ace); wild cards (and anything out of range) rank 0, no suit.
  int r0 = kCardRank[CardSlot(cards[0])], r1 = kCardRank[CardSlot(cards[1])];
  int r2 = kCardRank[CardSlot(cards[2])], r3 = kCardRank[CardSlot(cards[3])];
  int r4 = kCardRank[CardSlot(cards[4])];
  const int suitMask = kCardSuitBit[CardSlot(cards[0])] | kCardSuitBit[CardSlot(cards[1])] |
                       kCardSuitBit[CardSlot(cards[2])] | kCardSuitBit[CardSlot(cards[3])] |
                       kCardSuitBit[CardSlot(cards[4])];
  // Five-element sorting network, lowest first.
  SortPair(r0, r1); SortPair(r3, r4); SortPair(r2, r4);
  SortPair(r2, r3); SortPair(r0, r3); SortPair(r0, r2);
  SortPair(r1, r4); SortPair(r1, r3); SortPair(r1, r2);
  // Flush: the naturals share one suit (no naturals at all count as one suit).
  const int flush = (suitMask & (suitMask - 1)) == 0 ? 1 : 0;
  const int index = kTupleWeights.w[0][r0] + kTupleWeights.w[1][r1] + kTupleWeights.w[2][r2] +
                    kTupleWeights.w[3][r3] + kTupleWeights.w[4][r4];
  return kHandTable.type[index * 2 + flush];
}

int PayoutUnits(int handType, int revealCount) {
  if (handType < 0 || handType >= kHandTypes) return 0;
  // The reduction uses the single-precision value of 1.33 (1.33000004).
  const double divisor = revealCount <= 3 ? 1.0 : (revealCount - 3) * static_cast<double>(1.33f);
  return static_cast<int>(HandMultipliers[handType] / divisor);
}
