// Game benchmarks: the hand census against a sort-and-count evaluator.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "games/poker_hands.h"

namespace {

constexpr long kCensusHands = 3162510;

// A plain evaluator without wild cards: sort the ranks, count the groups, test straight and flush.
int SortAndCountHand(const Card cards[5]) {
  int rank[5];
  int suit[5];
  for (int i = 0; i < 5; ++i) {
    const Card c = cards[i] >= 52 ? 0 : cards[i];
    rank[i] = 13 - c % 13;
    suit[i] = c / 13;
  }
  std::sort(rank, rank + 5);
  const bool flush = std::all_of(suit, suit + 5, [&](int s) { return s == suit[0]; });
  bool straight = true;
  for (int i = 1; i < 5; ++i) straight = straight && rank[i] == rank[i - 1] + 1;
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
  if (run >= 2) ++pairs;
  best = std::max(best, run);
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

template <int (*Evaluate)(const Card*)>
long RunCensus() {
  long counts[kHandTypes] = {};
  Card h[5];
  for (h[0] = 0; h[0] < 54; ++h[0])
    for (h[1] = h[0] + 1; h[1] < 54; ++h[1])
      for (h[2] = h[1] + 1; h[2] < 54; ++h[2])
        for (h[3] = h[2] + 1; h[3] < 54; ++h[3])
          for (h[4] = h[3] + 1; h[4] < 54; ++h[4]) ++counts[Evaluate(h)];
  long sum = 0;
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

// Collects the mean real time of every run, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double base = reporter.Time("BM_CensusSortAndCount");
  const double census = reporter.Time("BM_CensusEvaluateHand");
  if (base > 0 && census > 0)
    std::printf("census: %.1f ms (%.1f M hands/s), %.2f x the sort-and-count baseline\n", census,
                kCensusHands / census / 1000.0, census / base);
  benchmark::Shutdown();
  return 0;
}
