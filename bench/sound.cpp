// Sound benchmarks: ADPCM decode and encode against libsndfile's IMA ADPCM, and the mixer's load.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/mixer.h"
#include "platform/sound_device.h"
#include "sound/kvag.h"

namespace {

// Times ADPCM coding and mixing over one synthetic ten-second signal and turns the times into
// throughput figures. The signal is built once; its encoded form feeds the decoders here, and
// libsndfile writes the same samples to a WAV held in memory for its own decoder. Each benchmark
// repeats a fixed amount of work per pass, and the reporter keeps the time per pass under the
// benchmark's name. After the runs, main looks those names up and divides the known sample counts
// by the times, so names, units and counts there must stay in step with the benchmarks.
constexpr int kSamples = 22050 * 10;  // ten seconds at 22050 Hz

const std::vector<int16_t>& Audio() {
  static std::vector<int16_t> pcm = [] {
    std::vector<int16_t> v(kSamples);
    // Two sines plus a repeatable jitter of -300 to 300 peak at about 12300, well inside 16 bits.
    // The product k * 7919 reaches 1746131581 at the last sample and still fits an int; beyond
    // about 271000 samples it would overflow.
    for (int k = 0; k < kSamples; ++k)
      v[k] = static_cast<int16_t>(9000 * std::sin(k * 0.0627) + 3000 * std::sin(k * 0.31) + ((k * 7919) % 601) - 300);
    return v;
  }();
  return pcm;
}

const std::vector<uint8_t>& Encoded() {
  static std::vector<uint8_t> adpcm = [] {
    // Two samples share a byte, so 220500 samples take 110250 bytes; kSamples has to stay even.
    std::vector<uint8_t> v(kSamples / 2);
    AdpcmState st{0, 0};
    EncodeAdpcm(Audio().data(), v.data(), kSamples, &st);
    return v;
  }();
  return adpcm;
}

// A file in memory for libsndfile's virtual I/O.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  sf_count_t pos = 0;
};
sf_count_t MemLength(void* u) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(u)->bytes.size()); }
// Any whence other than SEEK_SET and SEEK_CUR counts from the end. The new position is not
// clamped; MemRead copes with one past the end.
sf_count_t MemSeek(sf_count_t offset, int whence, void* u) {
  auto* f = static_cast<MemoryFile*>(u);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : MemLength(u);
  f->pos = base + offset;
  return f->pos;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* u) {
  auto* f = static_cast<MemoryFile*>(u);
  const sf_count_t left = MemLength(u) - f->pos;
  // Cuts the read to what is left: in a 10-byte file at position 8, a request for 4 returns 2.
  // Past the end, left is negative and the result is 0.
  const sf_count_t n = count < left ? count : (left > 0 ? left : 0);
  std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}
sf_count_t MemWrite(const void* ptr, sf_count_t count, void* u) {
  auto* f = static_cast<MemoryFile*>(u);
  // Grows the file only when the write passes its end, so a write after seeking back, as for a
  // header completed last, overwrites in place and keeps the data behind it.
  if (f->pos + count > MemLength(u)) f->bytes.resize(static_cast<size_t>(f->pos + count));
  std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<size_t>(count));
  f->pos += count;
  return count;
}
sf_count_t MemTell(void* u) { return static_cast<MemoryFile*>(u)->pos; }
// The callbacks are matched by position (length, seek, read, write, tell), and the user pointer
// given to sf_open_virtual must be a MemoryFile.
SF_VIRTUAL_IO gMemoryIo = {MemLength, MemSeek, MemRead, MemWrite, MemTell};

// Encodes the signal once per channel count and keeps the file; map references stay valid when
// another count is added later. The position is left wherever libsndfile stopped, so readers must
// rewind.
MemoryFile& ImaWav(int channels) {
  static std::map<int, MemoryFile> files;
  MemoryFile& f = files[channels];
  if (!f.bytes.empty()) return f;
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
  SNDFILE* out = sf_open_virtual(&gMemoryIo, SFM_WRITE, &info, &f);
  std::vector<int16_t> frames;
  for (int16_t s : Audio())
    for (int c = 0; c < channels; ++c) frames.push_back(s);
  // sf_write_short counts single samples, not frames: 441000 for stereo, where each sample was
  // pushed once per channel.
  sf_write_short(out, frames.data(), static_cast<sf_count_t>(frames.size()));
  // Closing finishes the last block and the header, so the bytes are complete only after this.
  sf_close(out);
  return f;
}

void BM_DecodeMono(benchmark::State& state) {
  std::vector<int16_t> out(kSamples);
  for (auto _ : state) {
    // A fresh state per pass makes every pass decode the same samples.
    AdpcmState st{0, 0};
    DecodeAdpcmMono(Encoded().data(), out.data(), kSamples, &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_DecodeMono)->Unit(benchmark::kMicrosecond);

void BM_DecodeStereo(benchmark::State& state) {
  // kSamples frames: two channels from one byte each.
  std::vector<uint8_t> data(kSamples);
  // The mono stream has half the bytes needed, so each is used twice: k = 220499 reads byte
  // 110249, the last.
  for (int k = 0; k < kSamples; ++k) data[k] = Encoded()[k / 2];
  std::vector<int16_t> high(kSamples), low(kSamples);
  for (auto _ : state) {
    AdpcmState hs{0, 0}, ls{0, 0};
    DecodeAdpcmStereo(data.data(), high.data(), low.data(), kSamples, &hs, &ls);
    benchmark::DoNotOptimize(high.data());
    benchmark::DoNotOptimize(low.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples * 2);
}
BENCHMARK(BM_DecodeStereo)->Unit(benchmark::kMicrosecond);

void BM_Encode(benchmark::State& state) {
  std::vector<uint8_t> out(kSamples / 2);
  for (auto _ : state) {
    AdpcmState st{0, 0};
    EncodeAdpcm(Audio().data(), out.data(), kSamples, &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

void LibsndfileDecode(benchmark::State& state, int channels) {
  MemoryFile& f = ImaWav(channels);
  std::vector<int16_t> out(4096 * channels);
  for (auto _ : state) {
    // The previous pass, or the writing of the file, left the position away from the start.
    f.pos = 0;
    // libsndfile expects a zeroed format when opening for reading, and fills the structure from
    // the header.
    SF_INFO info{};
    SNDFILE* in = sf_open_virtual(&gMemoryIo, SFM_READ, &info, &f);
    sf_count_t total = 0, n;
    while ((n = sf_readf_short(in, out.data(), 4096)) > 0) total += n;
    sf_close(in);
    // The last IMA block is padded, so a few more frames may come back.
    if (total < kSamples) state.SkipWithError("libsndfile decoded less than was written");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSamples * channels);
}
void BM_LibsndfileImaDecodeMono(benchmark::State& state) { LibsndfileDecode(state, 1); }
void BM_LibsndfileImaDecodeStereo(benchmark::State& state) { LibsndfileDecode(state, 2); }
BENCHMARK(BM_LibsndfileImaDecodeMono)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibsndfileImaDecodeStereo)->Unit(benchmark::kMicrosecond);

// One second of 44100 Hz output with 16 effects and two stereo streams (four buffers) playing.
constexpr uint32_t kOutputRate = 44100;
void BM_MixSecond16Effects2Streams(benchmark::State& state) {
  HeadlessReset();
  HeadlessAudioSetRate(kOutputRate);
  SoundDeviceOpen();
  std::vector<SoundBuffer*> buffers;
  auto add = [&](uint32_t bytes, uint32_t rate, int32_t volume, int32_t pan) {
    SoundBuffer* b = CreateSoundBuffer(bytes, rate);
    void *r1, *r2;
    uint32_t n1, n2;
    LockSoundBuffer(b, 0, bytes, &r1, &n1, &r2, &n2);
    // n1 is in bytes and the samples are 16-bit, so 44100 bytes take 22050 samples.
    for (uint32_t k = 0; k < n1 / 2; ++k) static_cast<int16_t*>(r1)[k] = Audio()[k % kSamples];
    UnlockSoundBuffer(b, r1, n1, r2, n2);
    SetSoundBufferVolume(b, volume);
    SetSoundBufferPan(b, pan);
    PlaySoundBuffer(b, 1);
    buffers.push_back(b);
  };
  // Effects alternate between a half and a quarter of the output rate, with pan stepping from
  // -4000 to 3500.
  for (int e = 0; e < 16; ++e) add(44100, e % 2 ? 11025 : 22050, -600, (e - 8) * 500);
  for (int s = 0; s < 4; ++s) add(65536, 22050, -1298, s % 2 ? -1000 : 1000);
  std::vector<int16_t> out(2 * kOutputRate);
  for (auto _ : state) {
    // The count is in frames, while out holds two samples for each.
    SoundBuffersMix(out.data(), static_cast<int>(kOutputRate));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kOutputRate);
  SoundDeviceClose();
}
BENCHMARK(BM_MixSecond16Effects2Streams)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // A benchmark left out by a filter has time 0, which drops its summary line below.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Every benchmark here reports in microseconds.
  auto seconds = [&](const char* name) { return reporter.Time(name) * 1e-6; };
  // Samples per pass over seconds per pass: 220500 samples in 500 us give 441 million a second.
  auto rate = [&](const char* name, double samples) {
    const double s = seconds(name);
    return s > 0 ? samples / s : 0.0;
  };
  const double mono = rate("BM_DecodeMono", kSamples), stereo = rate("BM_DecodeStereo", 2.0 * kSamples);
  const double sfMono = rate("BM_LibsndfileImaDecodeMono", kSamples);
  const double sfStereo = rate("BM_LibsndfileImaDecodeStereo", 2.0 * kSamples);
  const double encode = rate("BM_Encode", kSamples);
  if (mono > 0 && sfMono > 0)
    std::printf("decode mono: %.1f M samples/s, %.2f x libsndfile IMA ADPCM (%.1f M/s)\n", mono / 1e6, mono / sfMono,
                sfMono / 1e6);
  if (stereo > 0 && sfStereo > 0)
    std::printf("decode stereo: %.1f M samples/s, %.2f x libsndfile IMA ADPCM (%.1f M/s)\n", stereo / 1e6,
                stereo / sfStereo, sfStereo / 1e6);
  if (encode > 0) std::printf("encode: %.1f M samples/s\n", encode / 1e6);
  // A pass mixes one second of output, so its time in seconds is the share of a core: 2000 us
  // prints as 0.200%.
  const double mix = seconds("BM_MixSecond16Effects2Streams");
  if (mix > 0)
    std::printf("mixer, 16 effects + 2 stereo streams: %.3f%% of one core per second of %u Hz output\n", mix * 100,
                kOutputRate);
  benchmark::Shutdown();
  return 0;
}
