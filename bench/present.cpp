// Present benchmarks: the converted full-screen present and the windowed present against memcpy of the frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "platform/headless/headless.h"
#include "ratio_reporter.h"
#include "shell/app.h"
#include "shell/blocks.h"

namespace {

constexpr size_t kFrameBytes = 800 * 600 * 2;

void Open(bool fullScreen) {
  ReleaseDisplay();
  HeadlessReset();
  ClearBlockTable();
  PlatformCreateWindow("Tavro:", WindowKind::FullScreen, 800, 600);
  windowActive = 1;
  WindowMode = fullScreen ? 0 : 1;
  HeadlessSetFullScreen(true, PlatformPixelFormat{0, 16, 0xF800, 0x07E0, 0x001F});
  OpenDisplay(800, 600, 16);
  uint16_t* f = GetFrame(nullptr, nullptr);
  for (size_t i = 0; i < kFrameBytes / 2; ++i) f[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> a(kFrameBytes, 1), b(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), kFrameBytes);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame);

// The converted present: table conversion plus the row copy into the surface, plus the
// headless backend's own copy of the shown frame.
void BM_PresentFullScreen565(benchmark::State& state) {
  Open(true);
  for (auto _ : state) PresentFrame();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFrameBytes));
  ReleaseDisplay();
}
BENCHMARK(BM_PresentFullScreen565);

void BM_PresentWindowed(benchmark::State& state) {
  Open(false);
  for (auto _ : state) PresentFrame();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kFrameBytes));
  ReleaseDisplay();
}
BENCHMARK(BM_PresentWindowed);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double base = reporter.Time("BM_MemcpyFrame");
  for (const char* name : {"BM_PresentFullScreen565", "BM_PresentWindowed"}) {
    const double t = reporter.Time(name);
    if (base > 0 && t > 0) std::printf("%s: %.2f x memcpy of the frame\n", name, t / base);
  }
  benchmark::Shutdown();
  return 0;
}
