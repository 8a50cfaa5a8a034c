// tavro-mkdata: sound building blocks: filters, seeded noise, level fitting, limiting and loop shaping.
#include "sound_dsp.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {
constexpr double kPi = 3.14159265358979323846;
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Zero has no logarithm, so silence maps to -200 dB, a finite value that FitLevel can still
// compare and subtract.
double GainToDb(double g) { return g > 0 ? 20.0 * std::log10(g) : -200.0; }
// Decay per sample that reaches -60 dB after `seconds`.
double DecayPerSample(double seconds) { return std::exp(std::log(0.001) / (seconds * kSoundRate)); }
}  // namespace

Pcm MakePcm(size_t frames, int channels) {
  Pcm p;
  p.ch.assign(size_t(channels), std::vector<float>(frames, 0.0f));
  return p;
}

uint64_t Rng::Next() {
  s_ ^= s_ >> 12;
  s_ ^= s_ << 25;
  s_ ^= s_ >> 27;
  return s_ * 0x2545F4914F6CDD1Dull;
}

// Dividing by a0 here lets Run leave that factor out of its recurrence.
static Biquad Design(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0 = b0 / a0; f.b1 = b1 / a0; f.b2 = b2 / a0; f.a1 = a1 / a0; f.a2 = a2 / a0;
  return f;
}

Biquad Biquad::LowPass(double freq, double q) {
  // freq must stay below half the rate, 11025 Hz: beyond it sin(w) and al turn negative and the
  // filter becomes unstable.
  double w = 2 * kPi * freq / kSoundRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return Design((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al);
}

Biquad Biquad::HighPass(double freq, double q) {
  double w = 2 * kPi * freq / kSoundRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return Design((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al);
}

Biquad Biquad::BandPass(double freq, double q) {
  double w = 2 * kPi * freq / kSoundRate, c = std::cos(w), al = std::sin(w) / (2 * q);
  return Design(al, 0, -al, 1 + al, -2 * c, 1 - al);
}

OnePole OnePole::LowPass(double freq) {
  OnePole f;
  // The exponential keeps k between 0 and 1 for any positive freq; 1000 Hz gives 1 - exp(-0.285),
  // about 0.248.
  f.k = 1.0 - std::exp(-2 * kPi * freq / kSoundRate);
  return f;
}

// Each harmonic draws two values from rng, so changing maxCycles also shifts what later users of
// the same generator get. At divides by period, which must not be 0.
LoopNoise::LoopNoise(Rng& rng, size_t period, int maxCycles) : period_(double(period)) {
  double sum = 0;
  for (int k = 1; k <= maxCycles; ++k) {
    double a = rng.Range(0.3, 1.0) / std::sqrt(double(k));
    amp_.push_back(a);
    phase_.push_back(rng.Range(0, 2 * kPi));
    sum += a;
  }
  // The sines can at most add up to the sum of their weights, so this scale bounds the curve to
  // [-1, 1].
  norm_ = sum > 0 ? 1.0 / sum : 1.0;
}

double LoopNoise::At(size_t frame) const {
  double t = 2 * kPi * double(frame) / period_, v = 0;
  for (size_t k = 0; k < amp_.size(); ++k) v += amp_[k] * std::sin(double(k + 1) * t + phase_[k]);
  return v * norm_;
}

void MixInto(Pcm& dst, int c, const std::vector<float>& src, long at, float gain, bool wrap) {
  auto& d = dst.ch[size_t(c)];
  long n = long(d.size());
  if (n == 0) return;
  for (size_t i = 0; i < src.size(); ++i) {
    long j = at + long(i);
    // The remainder of a negative number is negative in C++, hence the second step: with n = 10, j
    // = -3 gives -3, then 7.
    if (wrap) j = ((j % n) + n) % n;
    else if (j < 0 || j >= n) continue;
    d[size_t(j)] += gain * src[i];
  }
}

double PeakDb(const Pcm& p) {
  float m = 0;
  for (auto& c : p.ch)
    for (float v : c) m = std::max(m, std::fabs(v));
  return GainToDb(m);
}

double RmsDb(const Pcm& p, size_t begin, size_t end) {
  // Callers may pass a window that runs past the end; the mean then covers only frames that exist.
  end = std::min(end, p.Frames());
  if (begin >= end || p.ch.empty()) return -200;
  double s = 0;
  for (auto& c : p.ch)
    for (size_t i = begin; i < end; ++i) s += double(c[i]) * c[i];
  return GainToDb(std::sqrt(s / double((end - begin) * p.ch.size())));
}

void ApplyGainDb(Pcm& p, double db) {
  float g = float(DbToGain(db));
  for (auto& c : p.ch)
    for (float& v : c) v *= g;
}

// One gain curve, taken from the loudest channel at each frame, serves all channels, so the stereo
// balance holds.
void LimitPeaks(Pcm& p, double ceilingDb, int window) {
  size_t n = p.Frames();
  if (n == 0) return;
  double ceiling = DbToGain(ceilingDb);
  std::vector<double> need(n, 1.0);
  for (size_t i = 0; i < n; ++i) {
    double m = 0;
    for (auto& c : p.ch) m = std::max(m, double(std::fabs(c[i])));
    if (m > ceiling) need[i] = ceiling / m;
  }
  // Sliding minimum over +-window, then a box average over +-window: every frame's gain is then
  // at most the gain its own peak needs, and the curve has no steps.
  std::vector<double> mn(n);
  // Holds frame indices whose needed gains rise from front to back, so the front is the window's
  // minimum. Each index enters once, which keeps the cost independent of the window size.
  std::deque<size_t> q;
  size_t w = size_t(window);
  for (size_t i = 0, j = 0; i < n; ++i) {
    size_t hi = std::min(n - 1, i + w);
    for (; j <= hi; ++j) {
      while (!q.empty() && need[q.back()] >= need[j]) q.pop_back();
      q.push_back(j);
    }
    while (q.front() + w < i) q.pop_front();
    mn[i] = need[q.front()];
  }
  std::vector<double> prefix(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + mn[i];
  for (size_t i = 0; i < n; ++i) {
    // The test avoids unsigned wrap-around: with w = 96, frame 10 averages frames 0 to 106, 107
    // values.
    size_t a = i >= w ? i - w : 0, b = std::min(n, i + w + 1);
    double g = (prefix[b] - prefix[a]) / double(b - a);
    // Near the edges the average window is cut short; never exceed what this frame needs.
    g = std::min(g, mn[i]);
    for (auto& c : p.ch) c[i] = float(c[i] * g);
  }
}

// Limiting comes after the gain because the gain can raise peaks; cutting them may leave the final
// RMS below rmsDb.
void FitLevel(Pcm& p, double rmsDb, double peakDb) {
  size_t n = p.Frames();
  if (n == 0) return;
  // Measure over 50 ms windows louder than -40 dB below the loudest, so silence does not count.
  size_t win = Secs(0.05);
  std::vector<double> w;
  // The i == 0 case gives even a very short sound one window, so max_element has something to
  // point at. A partial window at the end of a longer sound is not measured.
  for (size_t i = 0; i + win <= n || i == 0; i += win) w.push_back(RmsDb(p, i, i + win));
  double loud = *std::max_element(w.begin(), w.end());
  double s = 0;
  int count = 0;
  // Averages power, not decibels: windows at -20 and -30 dB give about -22.6, while one at -65 is
  // left out.
  for (double v : w)
    if (v > loud - 40) { s += std::pow(10.0, v / 10.0); ++count; }
  double now = count ? 10.0 * std::log10(s / count) : loud;
  ApplyGainDb(p, rmsDb - now);
  LimitPeaks(p, peakDb);
}

void CapLoudestWindow(Pcm& p, double windowDb) {
  const size_t n = p.Frames(), win = Secs(0.05);
  double loud = -200;
  // Stepping by half a window catches a burst that would otherwise be split between two
  // neighbours.
  for (size_t i = 0; i + win <= n || i == 0; i += win / 2) loud = std::max(loud, RmsDb(p, i, i + win));
  if (loud > windowDb) ApplyGainDb(p, windowDb - loud);
}

// A length of 0 skips that fade and its division. Where the fades overlap in a short sound, both
// factors apply.
void FadeEdges(Pcm& p, size_t in, size_t out) {
  size_t n = p.Frames();
  for (auto& c : p.ch) {
    for (size_t i = 0; i < in && i < n; ++i) c[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
    for (size_t i = 0; i < out && i < n; ++i)
      c[n - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
  }
}

void PadToHalves(Pcm& p) {
  size_t n = p.Frames(), h = kStreamHalf;
  // Integer division rounds up: 20000 frames become 32768, while 16384 stay as they are.
  SetLength(p, (n + h - 1) / h * h);
}

void SetLength(Pcm& p, size_t frames) {
  for (auto& c : p.ch) c.resize(frames, 0.0f);
}

// amps and decays need at least as many entries as ratios. The sum is not normalised, so callers
// scale it when mixing.
std::vector<float> Partials(double f0, const std::vector<double>& ratios, const std::vector<double>& amps,
                            const std::vector<double>& decays, double seconds, double attack) {
  size_t n = Secs(seconds), na = std::max<size_t>(1, Secs(attack));
  std::vector<float> out(n, 0.0f);
  for (size_t k = 0; k < ratios.size(); ++k) {
    double f = f0 * ratios[k];
    // Drops partials from 9922.5 Hz up, before they reach half the rate and fold back as false
    // tones: at f0 = 4000, ratio 2.76 (11040 Hz) goes and 1.52 stays.
    if (f >= kSoundRate * 0.45) continue;
    double d = DecayPerSample(decays[k]), e = amps[k], w = 2 * kPi * f / kSoundRate;
    for (size_t i = 0; i < n; ++i, e *= d) out[i] += float(e * std::sin(w * double(i)));
  }
  for (size_t i = 0; i < na && i < n; ++i) out[i] *= float(double(i) / double(na));
  return out;
}

std::vector<float> NoiseBurst(Rng& rng, double freq, double q, double attack, double decay, double seconds) {
  size_t n = Secs(seconds), na = std::max<size_t>(1, Secs(attack));
  std::vector<float> out(n);
  Biquad f = Biquad::BandPass(freq, q);
  double d = DecayPerSample(decay), e = 1.0;
  for (size_t i = 0; i < n; ++i) {
    // e starts to fall only once the attack ends, so the decay time counts from there.
    double env = i < na ? double(i) / double(na) : (e *= d);
    out[i] = f.Run(float(rng.Bipolar() * env));
  }
  return out;
}
