// tavro-mkdata: sound building blocks: sample buffers, a seeded generator, filters, levels and loop shaping.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int kSoundRate = 22050;
// Frames in one half of a stream buffer; a stream whose length is a multiple of it ends on a half boundary.
constexpr int kStreamHalf = 16384;

// A sound being built: one or two channels of float samples, full scale at 1.0, all of equal length.
struct Pcm {
  int rate = kSoundRate;
  std::vector<std::vector<float>> ch;
  // Frames (samples per channel); 0 for an empty sound.
  size_t Frames() const { return ch.empty() ? 0 : ch[0].size(); }
};

// A silent sound of `frames` frames and `channels` channels at the default rate.
Pcm MakePcm(size_t frames, int channels = 1);
// Seconds to frames at the default rate, rounded down.
inline size_t Secs(double s) { return size_t(s * kSoundRate); }

// xorshift64*: the same sequence on every run and every machine.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next();
  // Uniform in [0, 1).
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [a, b).
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
  // Uniform integer in [0, n); n > 0.
  int Int(int n) { return int(Next() % uint64_t(n)); }
  // Uniform in [-1, 1).
  double Bipolar() { return 2.0 * Uniform() - 1.0; }

 private:
  uint64_t s_;
};

// A second-order filter section (direct form I), designed from the usual bilinear-transform recipes.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Each factory returns a filter with a cleared state; freq in Hz at the default rate.
  static Biquad LowPass(double freq, double q = 0.7071);
  static Biquad HighPass(double freq, double q = 0.7071);
  static Biquad BandPass(double freq, double q);  // unity gain at the centre
  // Filters one sample.
  float Run(float x) {
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1; x1 = x; y2 = y1; y1 = y;
    return float(y);
  }
};

// A one-pole low-pass smoother: y += k (x - y).
struct OnePole {
  double k = 1, y = 0;
  static OnePole LowPass(double freq);
  float Run(float x) { y += k * (x - y); return float(y); }
};

// A smooth periodic random curve in [-1, 1] that repeats exactly every `period` frames:
// a sum of sines with whole cycle counts 1..maxCycles and seeded phases and weights.
class LoopNoise {
 public:
  LoopNoise(Rng& rng, size_t period, int maxCycles);
  double At(size_t frame) const;

 private:
  std::vector<double> amp_, phase_;
  double norm_ = 1, period_ = 1;
};

// Mixes `src` into channel `c` of `dst` at `at`, scaled; with `wrap` it writes modulo the length
// (events near the end spill into the start, so a loop stays seamless), otherwise it clips at the end.
void MixInto(Pcm& dst, int c, const std::vector<float>& src, long at, float gain, bool wrap);

// The loudest 50 ms an effect, sting or spot sound may have: played at full level, about 10 dB
// over the music, which its row plays 13 dB down from content 16 dB under full scale.
constexpr double kEffectWindowDb = -17.0;

// Peak of all channels in dBFS (-200 for silence).
double PeakDb(const Pcm& p);
// RMS over frames [begin, end) of all channels in dBFS (-200 for silence).
double RmsDb(const Pcm& p, size_t begin, size_t end);
// Multiplies every sample by a factor given in dB.
void ApplyGainDb(Pcm& p, double db);
// Look-ahead peak limiter: a smooth gain curve keeps every sample at or below `ceilingDb`.
void LimitPeaks(Pcm& p, double ceilingDb, int window = 96);
// Scales the sound to an RMS of `rmsDb` (over its loud part) and limits its peaks to `peakDb`.
void FitLevel(Pcm& p, double rmsDb, double peakDb);
// Lowers the whole sound, when its loudest 50 ms window (RMS, windows overlapping by half) lies
// over `windowDb`, until that window is at `windowDb`.
void CapLoudestWindow(Pcm& p, double windowDb);
// Raised-cosine fade-in over the first `in` frames and fade-out over the last `out` frames.
void FadeEdges(Pcm& p, size_t in, size_t out);
// Appends silence up to the next whole number of stream halves.
void PadToHalves(Pcm& p);
// Cuts or extends (with silence) to exactly `frames` frames.
void SetLength(Pcm& p, size_t frames);
// A sound made of a few harmonic or inharmonic partials, each decaying exponentially: a chime,
// a bell or a struck piece of metal. ratios/amps/decays (seconds to -60 dB) run in parallel.
std::vector<float> Partials(double f0, const std::vector<double>& ratios, const std::vector<double>& amps,
                            const std::vector<double>& decays, double seconds, double attack = 0.002);
// Noise through a band-pass filter, shaped by an attack and an exponential decay (seconds to -60 dB).
std::vector<float> NoiseBurst(Rng& rng, double freq, double q, double attack, double decay, double seconds);
