// Shuffling the shared deal order with the program's generator.
#include "cards/cards.h"
#include "cards/random.h"

namespace {
int LastShuffleCount = 0;
}

void ShuffleCards(int count) {
  if (count <= 0 || count > kCardCount) return;
  // Card order restarts from 0 to count - 1 only when count changes; otherwise each shuffle works
  // on the order the last one left, so the seed alone does not fix the result.
  if (count != LastShuffleCount) {
    for (int i = 0; i < count; ++i) DeckOrder[i] = i;
    LastShuffleCount = count;
  }
  Card scratch[kCardCount];
  for (int i = 0; i < count; ++i) scratch[i] = DeckOrder[i];
  for (int i = 0; i < count; ++i) {
    // Taken slots hold -1 and are stepped over with wrap-around: with count 4 and slots 1 and 2
    // taken, a draw of 1 ends at slot 3.
    int r = NextRandom() % count;
    while (scratch[r] == -1) r = (r + 1) % count;
    DeckOrder[i] = scratch[r];
    scratch[r] = -1;
  }
}
