// Game benchmarks: the hand census against a sort-and-count evaluator; whole game frames (fixture and default content) against a frame memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench_folder.h"
#include "display/cursors.h"
#include "ratio_reporter.h"
#include "games/poker_hands.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "gfx/screen.h"
#include "scene/location.h"
#include "scene/scene_objects.h"
#include "support/game_data.h"

namespace {

// Compares EvaluateHand with a plain evaluator by running both over the same full set of five-card
// hands, and times whole Tavro and solitaire frames beside a copy of one 800 x 600 frame. A frame
// benchmark makes its data folder, starts a headless table, puts the game into a fixed state,
// repeats TableFrame and stops the table. The reporter keeps the times, from which main prints the
// ratios.
constexpr long kCensusHands = 3162510;

// A plain evaluator without wild cards: sort the ranks, count the groups, test straight and flush.
int SortAndCountHand(const Card cards[5]) {
  int rank[5];
  int suit[5];
  for (int i = 0; i < 5; ++i) {
    // Cards 52 and 53 are counted as card 0 instead of as wild cards, so all 54 cards can be
    // passed in.
    const Card c = cards[i] >= 52 ? 0 : cards[i];
    // Turns card order into rising ranks: ace 13, king 12, down to two at 1. Card 16 gives 13 - 3
    // = 10, a jack, in suit 1.
    rank[i] = 13 - c % 13;
    suit[i] = c / 13;
  }
  std::sort(rank, rank + 5);
  const bool flush = std::all_of(suit, suit + 5, [&](int s) { return s == suit[0]; });
  bool straight = true;
  // The ace ranks only above the king, so the sorted ranks 1, 2, 3, 4, 13 are no straight.
  for (int i = 1; i < 5; ++i) straight = straight && rank[i] == rank[i - 1] + 1;
  // Here pairs counts every group of two or more equal ranks, and best is the largest group. Ranks
  // 3 3 3 8 8 end with pairs = 2 and best = 3, which is type 6 below.
  int pairs = 0, best = 1, run = 1;
  for (int i = 1; i < 5; ++i) {
    if (rank[i] == rank[i - 1]) {
      ++run;
    } else {
      if (run >= 2) ++pairs;
      best = std::max(best, run);
      run = 1;
    }
  }
  // The last group has no different rank after it to close it, so it is closed here.
  if (run >= 2) ++pairs;
  best = std::max(best, run);
  // Tests go from the highest type down, and the first match decides. With the ace on top a
  // straight flush is type 10, otherwise 8.
  if (straight && flush) return rank[4] == 13 ? 10 : 8;
  if (best == 4) return 7;
  if (best == 3 && pairs == 2) return 6;
  if (flush) return 5;
  if (straight) return 4;
  if (best == 3) return 3;
  if (pairs == 2) return 2;
  if (pairs == 1) return 1;
  return 0;
}

// The evaluator is a template argument, so both run in the same loop and the compiler can inline
// either one. It must return a type from 0 to kHandTypes - 1, as the result indexes counts
// directly.
template <int (*Evaluate)(const Card*)>
long RunCensus() {
  long counts[kHandTypes] = {};
  Card h[5];
  // Each card starts above the one before it, so every hand comes up once, in rising order: 54 x
  // 53 x 52 x 51 x 50 / 120 = 3162510 hands.
  for (h[0] = 0; h[0] < 54; ++h[0])
    for (h[1] = h[0] + 1; h[1] < 54; ++h[1])
      for (h[2] = h[1] + 1; h[2] < 54; ++h[2])
        for (h[3] = h[2] + 1; h[3] < 54; ++h[3])
          for (h[4] = h[3] + 1; h[4] < 54; ++h[4]) ++counts[Evaluate(h)];
  long sum = 0;
  // The weight t + 1 lets type 0 count too, so the result depends on every counter and the work
  // can't be optimised away.
  for (int t = 0; t < kHandTypes; ++t) sum += counts[t] * (t + 1);
  return sum;
}

void BM_CensusSortAndCount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunCensus<SortAndCountHand>());
  state.SetItemsProcessed(state.iterations() * kCensusHands);
}
BENCHMARK(BM_CensusSortAndCount)->Unit(benchmark::kMillisecond);

void BM_CensusEvaluateHand(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunCensus<EvaluateHand>());
  state.SetItemsProcessed(state.iterations() * kCensusHands);
}
BENCHMARK(BM_CensusEvaluateHand)->Unit(benchmark::kMillisecond);

// ---- whole frames --------------------------------------------------------------------------

// A temporary working directory of the run's own holding the game data, entered for the frame
// benchmarks: the test fixture's small data, or the default content made by tavro-mkdata.
class BenchData {
 public:
  // The folder member is built before this body runs, so the working directory is already the new
  // one and "data" is made inside it.
  explicit BenchData(bool defaultContent = false) {
    if (!folder_.ok()) return;
    if (!defaultContent) {
      std::filesystem::create_directories(folder_.path() / "data");
      WriteGameData();
      ok_ = true;
      return;
    }
#ifdef TAVRO_MKDATA
    // Runs from the new folder, so a relative tool path would be looked up there. Anything but
    // exit status 0, or a build without TAVRO_MKDATA, leaves ok() false and the benchmark is
    // skipped.
    const std::string command = std::string("\"") + TAVRO_MKDATA + "\" --out data > /dev/null 2>&1";
    ok_ = std::system(command.c_str()) == 0;
#endif
  }
  bool ok() const { return ok_; }

 private:
  BenchFolder folder_;
  bool ok_ = false;
};

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint16_t> a(800 * 600, 0x1234), b(800 * 600);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

// The order is the stacking order: each step draws over the ones before, with the cursor on top.
void TableFrame(void (*gameFrame)()) {
  DrawBackdrop();
  gameFrame();
  UpdateScene(1);
  DrawLogo();
  DrawCursor();
}

void TavroFrames(benchmark::State& state, bool defaultContent) {
  // Declared before the table starts, so the folder is removed only after StopHeadlessTable has
  // run.
  BenchData data(defaultContent);
  if (!data.ok()) {
    state.SkipWithError("no default content (tavro-mkdata)");
    return;
  }
  if (!StartHeadlessTable(2, 7)) {
    state.SkipWithError("no table");
    return;
  }
  // The game plays itself from a new game up to RevealSelect; the loop has no other end.
  Tavro.TavroState = NewGame;
  while (Tavro.TavroState != RevealSelect) RunTableFrame();
  for (int c : {2, 7, 11, 18, 23}) Tavro.Grid[c].flags |= CellSelected;  // markers drawn too
  // Cells 0 to 4 show their faces while the others keep their state; cell 2 is both selected and
  // face up.
  for (int i = 0; i < 5; ++i) Tavro.Grid[i].flags |= CellFaceUp;
  for (auto _ : state) TableFrame(RunTavroFrame);
  StopHeadlessTable();
}
void BM_TavroFrame(benchmark::State& state) { TavroFrames(state, false); }
void BM_TavroFrameDefaultContent(benchmark::State& state) { TavroFrames(state, true); }
BENCHMARK(BM_TavroFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TavroFrameDefaultContent)->Unit(benchmark::kMicrosecond);

void SolitaireFrames(benchmark::State& state, bool defaultContent) {
  BenchData data(defaultContent);
  if (!data.ok()) {
    state.SkipWithError("no default content (tavro-mkdata)");
    return;
  }
  if (!StartHeadlessTable(0, 7)) {
    state.SkipWithError("no table");
    return;
  }
  // A late-game board with all 52 cards: ace to five on the foundations, long columns with a
  // few face-down cards left, a fanned waste and a short stock.
  Solitaire.SolitaireStarted = 1;
  Solitaire.SolitaireState = SolPlay;
  Solitaire.DrawCount = 3;
  for (int s = 0; s < 4; ++s) {
    Solitaire.FoundationCount[s] = 0;
    // In card order 0 is the ace and 12 down to 9 are two to five, so each pile is built upwards.
    // Suit 1 gets 13, 25, 24, 23, 22.
    for (int r : {0, 12, 11, 10, 9}) Solitaire.Foundations[s][Solitaire.FoundationCount[s]++] = s * 13 + r;
  }
  // The rest (six to king of each suit, 32 cards): 28 in the columns, 3 on the waste, 1 in the stock.
  Card rest[32];
  int n = 0;
  // Goes by rank, the four kings first and the sixes last. The columns are cut from this list in
  // order, so they need not be legal sequences.
  for (int r = 1; r <= 8; ++r)
    for (int s = 0; s < 4; ++s) rest[n++] = s * 13 + r;
  const int columnCards[7] = {1, 2, 3, 4, 5, 6, 7};
  int next = 0;
  for (int k = 0; k < 7; ++k) {
    Solitaire.TableauCount[k] = 0;
    for (int i = 0; i < columnCards[k]; ++i) {
      // k / 3 cards are face down: none in columns 0 to 2, one in columns 3 to 5, two in column 6.
      const bool faceDown = i < k / 3;
      Solitaire.Tableau[k][Solitaire.TableauCount[k]++] = rest[next++] | (faceDown ? CardFaceDown : 0);
    }
  }
  Solitaire.Stock.count = Solitaire.Waste.count = Solitaire.HeldCards.count = 0;
  // The columns took entries 0 to 27, so the waste gets 28 to 30 and the stock 31.
  for (int i = 0; i < 3; ++i) Solitaire.Waste.cards[Solitaire.Waste.count++] = rest[next++];
  Solitaire.Stock.cards[Solitaire.Stock.count++] = rest[next++] | CardFaceDown;
  for (auto _ : state) TableFrame(RunSolitaireFrame);
  StopHeadlessTable();
}
void BM_SolitaireFrame(benchmark::State& state) { SolitaireFrames(state, false); }
void BM_SolitaireFrameDefaultContent(benchmark::State& state) { SolitaireFrames(state, true); }
BENCHMARK(BM_SolitaireFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolitaireFrameDefaultContent)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double base = reporter.Time("BM_CensusSortAndCount");
  const double census = reporter.Time("BM_CensusEvaluateHand");
  // Hands per millisecond divided by 1000 is millions per second: 100 ms gives 31.6.
  if (base > 0 && census > 0)
    std::printf("census: %.1f ms (%.1f M hands/s), %.2f x the sort-and-count baseline\n", census,
                kCensusHands / census / 1000.0, census / base);
  const double copy = reporter.Time("BM_FrameMemcpy");
  for (const char* name :
       {"BM_TavroFrame", "BM_SolitaireFrame", "BM_TavroFrameDefaultContent", "BM_SolitaireFrameDefaultContent"}) {
    const double t = reporter.Time(name);
    // A benchmark that was filtered out or skipped has no time to compare.
    if (copy <= 0 || t <= 0) continue;
    std::printf("%s: %.1f us, %.1f x one 800 x 600 frame memcpy", name, t, t / copy);
    if (std::strcmp(name, "BM_SolitaireFrameDefaultContent") == 0)
      std::printf("  goal <= 8 x %s", t / copy <= 8 ? "met" : "MISSED");
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}
