// Present benchmarks: frames of a scripted Solitaire session (idle, then a card dragged) sent as the window backends send them, bytes and time per present, against memcpy of the frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench_folder.h"
#include "display/display.h"
#include "games/solitaire.h"
#include "platform/frame_bands.h"
#include "platform/frame_scaler.h"
#include "platform/headless/headless.h"
#include "ratio_reporter.h"
#include "shell/app.h"
#include "shell/input.h"
#include "support/game_data.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr size_t kFramePixels = size_t(kW) * kH;

// The session's frames as shown: 60 idle frames of a dealt game, then 60 of a card dragged
// across the table. Recorded once on the headless backend from the fixture data.
struct Session {
  std::vector<std::vector<uint16_t>> idle, drag;
};

Session& Frames() {
  static Session s;
  if (!s.idle.empty()) return s;
  BenchFolder folder;
  if (!folder.ok()) return s;
  std::filesystem::create_directories("data");
  WriteGameData();
  if (StartHeadlessTable(0, 7)) {
    for (int i = 0; i < 400 && Solitaire.SolitaireState != SolPlay; ++i) RunTableFrame();
    auto shown = [] { return HeadlessLastFrame().pixels; };
    for (int i = 0; i < 60; ++i) {
      RunTableFrame();
      s.idle.push_back(shown());
    }
    // A card held under the pointer, moved 6 pixels a frame.
    Solitaire.HeldCards.count = 1;
    Solitaire.HeldCards.cards[0] = 12;
    Solitaire.MoveSource = FromWaste;
    for (int i = 0; i < 60; ++i) {
      MouseState.latestX = MouseState.frameX = 150 + 6 * i;
      MouseState.latestY = MouseState.frameY = 300 + 2 * i;
      MouseState.latestButtons = MouseState.frameButtons = 1;
      RunTableFrame();
      s.drag.push_back(shown());
    }
    Solitaire.HeldCards.count = 0;
    StopHeadlessTable();
  }
  return s;
}

// The baseline: each frame of the drag copied in turn, so that it reads frames as far out of the
// caches as the presents below do.
void BM_MemcpyFrame(benchmark::State& state) {
  const std::vector<std::vector<uint16_t>>& frames = Frames().drag;
  if (frames.empty()) {
    state.SkipWithError("no session recorded");
    return;
  }
  std::vector<uint16_t> b(kFramePixels);
  size_t i = 0;
  for (auto _ : state) {
    std::memcpy(b.data(), frames[i++ % frames.size()].data(), kFramePixels * 2);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyFrame);

// The whole frame converted into a 32-bit window picture at every present (what a present that
// sends everything costs before the window system's own work).
void FullPresents(benchmark::State& state, const std::vector<std::vector<uint16_t>>& frames) {
  if (frames.empty()) {
    state.SkipWithError("no session recorded");
    return;
  }
  FrameScaler scaler;
  scaler.Configure(FrameScaler::Source::Rgb555, TargetFormat{4, 16, 8, 0, 0, 0, 0}, LetterboxView(kW, kH, kW, kH));
  std::vector<uint32_t> target(kFramePixels);
  size_t i = 0;
  for (auto _ : state) {
    scaler.Draw(frames[i++ % frames.size()].data(), kW, ChangedRect{0, 0, kW, kH},
                reinterpret_cast<uint8_t*>(target.data()), kW * 4);
    benchmark::ClobberMemory();
  }
  state.counters["bytes_sent"] = double(kFramePixels * 4);
}

// The band compare and the changed rectangles converted (and scaled) into a client area of
// clientW x clientH, as the SDL and Win32 backends present.
void BandPresents(benchmark::State& state, const std::vector<std::vector<uint16_t>>& frames, int clientW, int clientH) {
  if (frames.empty()) {
    state.SkipWithError("no session recorded");
    return;
  }
  FrameBands bands;
  bands.Reset(kW, kH);
  FrameScaler scaler;
  const FrameView view = LetterboxView(clientW, clientH, kW, kH);
  scaler.Configure(FrameScaler::Source::Rgb555, TargetFormat{4, 16, 8, 0, 0, 0, 0}, view);
  std::vector<uint32_t> target(size_t(clientW) * clientH);
  ChangedRect changed[FrameBands::kMaxRects];
  bands.Compare(frames[0].data(), kW, changed);  // the first, full present is not counted
  size_t i = 1, sent = 0, presents = 0;
  for (auto _ : state) {
    const int n = bands.Compare(frames[i++ % frames.size()].data(), kW, changed);
    for (int k = 0; k < n; ++k) {
      const ChangedRect t = scaler.TargetRect(changed[k]);
      scaler.Draw(frames[(i - 1) % frames.size()].data(), kW, t, reinterpret_cast<uint8_t*>(target.data()),
                  clientW * 4);
      sent += size_t(t.width) * t.height * 4;
    }
    ++presents;
    benchmark::ClobberMemory();
  }
  state.counters["bytes_sent"] = presents ? double(sent) / double(presents) : 0;
}

void BM_FullPresentIdle(benchmark::State& s) { FullPresents(s, Frames().idle); }
void BM_FullPresentDrag(benchmark::State& s) { FullPresents(s, Frames().drag); }
void BM_BandPresentIdle(benchmark::State& s) { BandPresents(s, Frames().idle, kW, kH); }
void BM_BandPresentDrag(benchmark::State& s) { BandPresents(s, Frames().drag, kW, kH); }
void BM_BandPresentDragScaled1080(benchmark::State& s) { BandPresents(s, Frames().drag, 1920, 1080); }
void BM_BandPresentDragScaled1600(benchmark::State& s) { BandPresents(s, Frames().drag, 1600, 1200); }
BENCHMARK(BM_FullPresentIdle);
BENCHMARK(BM_FullPresentDrag);
BENCHMARK(BM_BandPresentIdle);
BENCHMARK(BM_BandPresentDrag);
BENCHMARK(BM_BandPresentDragScaled1080);
BENCHMARK(BM_BandPresentDragScaled1600);

// The display's own present on the headless backend (cursor, copy of the shown frame).
void BM_HeadlessPresentWindowed(benchmark::State& state) {
  ReleaseDisplay();
  HeadlessReset();
  PlatformCreateWindow("Tavro:", WindowKind::Bordered, kW, kH);
  WindowMode = 1;
  OpenDisplay(kW, kH, 16);
  for (auto _ : state) PresentFrame();
  ReleaseDisplay();
}
BENCHMARK(BM_HeadlessPresentWindowed);

// Bytes-sent counters by benchmark name, for the summary.
class PresentReporter : public RatioReporter {
 public:
  std::vector<std::pair<std::string, double>> sent;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      auto it = r.counters.find("bytes_sent");
      if (r.run_type == Run::RT_Iteration && it != r.counters.end()) sent.emplace_back(r.benchmark_name(), it->second);
    }
    RatioReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PresentReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double base = reporter.Time("BM_MemcpyFrame");
  std::printf("\n%-32s %12s %14s %14s\n", "present", "time", "x memcpy", "bytes sent");
  for (const auto& [name, bytes] : reporter.sent) {
    const double t = reporter.Time(name);
    if (base > 0 && t > 0) std::printf("%-32s %9.1f us %14.2f %14.0f\n", name.c_str(), t / 1000.0, t / base, bytes);
  }
  const double full = reporter.Time("BM_FullPresentDrag"), band = reporter.Time("BM_BandPresentDrag");
  if (full > 0 && band > 0) std::printf("drag: band present %.2f x the full present\n", band / full);
  benchmark::Shutdown();
  return 0;
}
