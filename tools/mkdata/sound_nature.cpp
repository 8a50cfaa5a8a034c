// tavro-mkdata: synthesised creaks, bird song, owl hoots, frog croaks, cricket chirps, drops and crackles.
#include "sound_nature.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

std::vector<float> WhiteNoise(Rng& rng, size_t n) {
  std::vector<float> out(n);
  for (auto& v : out) v = float(rng.Bipolar());
  return out;
}

// A phase accumulator fires a pulse whenever it passes 1, keeping the remainder so the timing does
// not slip. With rate 42 and no drift the pulses run at 29.4 Hz at the ends and 54.6 Hz in the
// middle.
std::vector<float> Creak(Rng& rng, double seconds, double rate, double pitch) {
  size_t n = Secs(seconds);
  std::vector<float> pulses(n, 0.0f);
  double phase = 0, drift = 0;
  for (size_t i = 0; i < n; ++i) {
    double x = double(i) / double(n);
    // The random walk loses a thousandth of itself per sample, which pulls it back to zero and
    // keeps the rate from running away.
    drift += (rng.Bipolar() * 0.02 - drift * 0.001);
    double r = rate * (0.7 + 0.6 * std::sin(kPi * x) + 0.3 * drift);
    phase += r / kSoundRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      pulses[i] = float(0.6 + 0.4 * rng.Uniform());
    }
  }
  // The pitch factor moves all three resonances together and leaves the pulse rate alone. The
  // filters must also run on the zero samples, since their ringing between pulses is the sound.
  Biquad a = Biquad::BandPass(520 * pitch, 9), b = Biquad::BandPass(1130 * pitch, 12), c = Biquad::BandPass(2350 * pitch, 14);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    double x = double(i) / double(n);
    // Full level is reached after a twelfth of the length and left in the last sixth: 0.1 s and
    // 0.2 s of a 1.2 s creak.
    double env = std::min(1.0, x * 12) * std::min(1.0, (1 - x) * 6);
    float p = pulses[i];
    out[i] = float(env * (a.Run(p) + 0.7 * b.Run(p) + 0.35 * c.Run(p)));
  }
  return out;
}

std::vector<float> BirdSong(Rng& rng, int notes, double freq) {
  std::vector<float> out;
  double phase = 0;
  for (int k = 0; k < notes; ++k) {
    // f1 is below f0 in every draw, so up alone decides whether the chirp rises or falls.
    double len = rng.Range(0.05, 0.11), f0 = freq * rng.Range(0.9, 1.25), f1 = f0 * rng.Range(0.6, 0.85);
    bool up = rng.Uniform() < 0.3;
    size_t n = Secs(len);
    for (size_t i = 0; i < n; ++i) {
      double x = double(i) / double(n);
      double f = up ? f1 + (f0 - f1) * x : f0 + (f1 - f0) * x;
      f *= 1.0 + 0.04 * std::sin(2 * kPi * 60 * double(i) / kSoundRate);
      // Summing the phase sample by sample keeps the wave continuous while the frequency glides;
      // computing it from f * i would bend the sweep.
      phase += 2 * kPi * f / kSoundRate;
      double env = std::sin(kPi * x);
      out.push_back(float(env * env * (std::sin(phase) + 0.15 * std::sin(2 * phase))));
    }
    size_t gap = Secs(rng.Range(0.03, 0.09));
    out.insert(out.end(), gap, 0.0f);
  }
  return out;
}

std::vector<float> Hoot(double freq, double seconds) {
  size_t n = Secs(seconds);
  std::vector<float> out(n);
  double phase = 0;
  OnePole lp = OnePole::LowPass(1200);
  for (size_t i = 0; i < n; ++i) {
    double x = double(i) / double(n);
    // For 390 Hz the pitch starts at 390, is 409.5 halfway and ends near 367.
    double f = freq * (1.0 + 0.08 * std::sin(kPi * x) - 0.06 * x);
    phase += 2 * kPi * f / kSoundRate;
    double env = std::pow(std::sin(kPi * std::min(1.0, x * 1.3)), 1.5) * (x < 0.77 ? 1.0 : 1.0);
    out[i] = lp.Run(float(env * (std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase))));
  }
  return out;
}

std::vector<float> Croak(Rng& rng, double rate, double seconds) {
  size_t n = Secs(seconds);
  std::vector<float> out(n);
  Biquad f1 = Biquad::BandPass(420, 5), f2 = Biquad::BandPass(1100, 6);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double x = double(i) / double(n);
    // The pulse rate sags by 15 percent over the croak, from 68 Hz to about 58.
    phase += rate * (1.0 - 0.15 * x) / kSoundRate;
    float pulse = 0;
    if (phase >= 1.0) { phase -= 1.0; pulse = float(0.8 + 0.2 * rng.Uniform()); }
    double env = std::sin(kPi * x);
    out[i] = float(env * (f1.Run(pulse) + 0.5 * f2.Run(pulse)));
  }
  return out;
}

std::vector<float> CricketChirp(double freq, int pulses) {
  size_t pulse = Secs(0.014), gap = Secs(0.009);
  // Each pulse takes 14 ms plus a 9 ms gap, the last one included, so chirps can be joined end to
  // end. A negative count would wrap to a huge size.
  std::vector<float> out((pulse + gap) * size_t(pulses), 0.0f);
  for (int k = 0; k < pulses; ++k)
    for (size_t i = 0; i < pulse; ++i) {
      double x = double(i) / double(pulse);
      double env = std::sin(kPi * x);
      out[size_t(k) * (pulse + gap) + i] = float(env * std::sin(2 * kPi * freq * double(i) / kSoundRate));
    }
  return out;
}

std::vector<float> Drop(Rng& rng, bool ping) {
  auto out = NoiseBurst(rng, rng.Range(2500, 6500), 1.6, 0.0004, rng.Range(0.006, 0.02), 0.03);
  if (ping) {
    auto p = Partials(rng.Range(1400, 2800), {1.0, 2.1}, {1.0, 0.3}, {0.05, 0.03}, 0.07, 0.0005);
    // The burst is lengthened when the ping outlasts it, so the mixing loop stays in range.
    if (p.size() > out.size()) out.resize(p.size(), 0.0f);
    for (size_t i = 0; i < p.size(); ++i) out[i] += 0.5f * p[i];
  }
  return out;
}

std::vector<float> Crackle(Rng& rng, double size) {
  size_t n = Secs(0.004 + 0.012 * size);
  std::vector<float> out(n);
  Biquad hp = Biquad::HighPass(1500 + 2500 * (1 - size));
  // The decay reaches a thousandth, or -60 dB, at 60 percent of the length, so the click has died
  // out before the buffer ends.
  double d = std::exp(std::log(0.001) / (double(n) * 0.6));
  double e = 1.0;
  for (size_t i = 0; i < n; ++i, e *= d) out[i] = hp.Run(float(rng.Bipolar() * e));
  return out;
}
