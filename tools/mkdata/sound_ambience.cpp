// tavro-mkdata: the location ambiences: seamless loops of rain, fire, night, a quiet room, wind and crickets.
#include <cmath>
#include <string>
#include "generators.h"
#include "sound_files.h"
#include "sound_nature.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Every loop is 40 stream halves (29.7 s at 22050 Hz): it ends exactly on a half boundary.
constexpr size_t kLoop = 40 * size_t(kStreamHalf);

// Level and edges: the content repeats without a seam, and the first and last 20 ms fade so the
// stream's restart (which begins from silence) does not click.
void FinishLoop(Pcm& p, double rmsDb) {
  FitLevel(p, rmsDb, -3.0);
  FadeEdges(p, Secs(0.02), Secs(0.02));
}

// Scatters `count` copies of events made by `make` at seeded times over the loop (wrapping).
template <typename F>
void Scatter(Pcm& p, Rng& rng, int count, F make) {
  for (int k = 0; k < count; ++k) {
    long at = long(rng.Uniform() * double(kLoop));
    float gain = 0;
    auto ev = make(gain);
    MixInto(p, 0, ev, at, gain, true);
  }
}

Pcm Rain() {
  Rng rng(8101);
  Pcm p = MakePcm(kLoop);
  LoopNoise swell(rng, kLoop, 12);
  Biquad bp = Biquad::BandPass(2400, 0.45);
  Biquad lp = Biquad::LowPass(7000);
  auto hiss = CyclicFilter(WhiteNoise(rng, kLoop), [&](float v) { return lp.Run(bp.Run(v)); });
  Biquad rl = Biquad::LowPass(180);
  auto rumble = CyclicFilter(WhiteNoise(rng, kLoop), [&](float v) { return rl.Run(v); });
  for (size_t i = 0; i < kLoop; ++i)
    p.ch[0][i] = float(hiss[i] * (0.8 + 0.2 * swell.At(i)) + 2.2 * rumble[i]);
  // Patter on the roof and drops on the glass.
  Scatter(p, rng, 30 * 150, [&](float& g) { g = float(0.15 + 0.6 * std::pow(rng.Uniform(), 3)); return Drop(rng, false); });
  Scatter(p, rng, 30 * 3, [&](float& g) { g = float(rng.Range(0.3, 0.7)); return Drop(rng, true); });
  return p;
}

Pcm Fire() {
  Rng rng(8202);
  Pcm p = MakePcm(kLoop);
  LoopNoise flicker(rng, kLoop, 90), slow(rng, kLoop, 8);
  Biquad lp = Biquad::LowPass(380, 0.9);
  auto roar = CyclicFilter(WhiteNoise(rng, kLoop), [&](float v) { return lp.Run(v); });
  Biquad hp = Biquad::HighPass(3500);
  auto hiss = CyclicFilter(WhiteNoise(rng, kLoop), [&](float v) { return hp.Run(v); });
  for (size_t i = 0; i < kLoop; ++i) {
    double a = 0.75 + 0.25 * slow.At(i) + 0.15 * flicker.At(i);
    p.ch[0][i] = float(2.5 * roar[i] * a + 0.04 * hiss[i]);
  }
  // Crackles come in small clusters; now and then a louder pop.
  for (int c = 0; c < 30 * 7; ++c) {
    long at = long(rng.Uniform() * double(kLoop));
    int n = 1 + rng.Int(6);
    for (int k = 0; k < n; ++k) {
      auto ev = Crackle(rng, rng.Uniform() * 0.5);
      MixInto(p, 0, ev, at + long(Secs(rng.Range(0, 0.06))), float(rng.Range(0.15, 0.6)), true);
    }
  }
  Scatter(p, rng, 30 / 2, [&](float& g) { g = float(rng.Range(0.6, 0.9)); return Crackle(rng, 1.0); });
  return p;
}

// Crickets on a regular beat each; the beat divides the loop, so the chirps repeat seamlessly.
void AddCrickets(Pcm& p, Rng& rng, int count, double level, double freqLo, double freqHi) {
  for (int c = 0; c < count; ++c) {
    double period = rng.Range(0.45, 0.95);
    size_t chirps = size_t(double(kLoop) / (period * kSoundRate));
    double step = double(kLoop) / double(chirps);
    double freq = rng.Range(freqLo, freqHi), gain = level * rng.Range(0.3, 1.0);
    int pulses = 2 + rng.Int(3);
    auto chirp = CricketChirp(freq, pulses);
    double offset = rng.Uniform() * step;
    for (size_t k = 0; k < chirps; ++k) {
      long at = long(offset + step * double(k) + rng.Range(-0.01, 0.01) * kSoundRate);
      MixInto(p, 0, chirp, at, float(gain * rng.Range(0.85, 1.0)), true);
    }
  }
}

Pcm Night() {
  Rng rng(8303);
  Pcm p = MakePcm(kLoop);
  LoopNoise gust(rng, kLoop, 6);
  Biquad lp = Biquad::LowPass(500);
  auto breeze = CyclicFilter(WhiteNoise(rng, kLoop), [&](float v) { return lp.Run(v); });
  for (size_t i = 0; i < kLoop; ++i) p.ch[0][i] = float(breeze[i] * 0.5 * (0.6 + 0.4 * gust.At(i)));
  AddCrickets(p, rng, 4, 0.12, 4200, 4900);
  // An owl calls twice in the loop: hoo ... hoo-hoo.
  for (double at : {4.0, 19.5}) {
    MixInto(p, 0, Hoot(380, 0.55), long(Secs(at)), 0.35f, true);
    MixInto(p, 0, Hoot(372, 0.3), long(Secs(at + 0.95)), 0.3f, true);
    MixInto(p, 0, Hoot(368, 0.45), long(Secs(at + 1.35)), 0.3f, true);
  }
  return p;
}

Pcm Room() {
  Rng rng(8404);
  Pcm p = MakePcm(kLoop);
  Biquad lp = Biquad::LowPass(260);
  auto tone = CyclicFilter(WhiteNoise(rng, kLoop), [&](float v) { return lp.Run(v); });
  for (size_t i = 0; i < kLoop; ++i)
    p.ch[0][i] = float(0.5 * tone[i] + 0.004 * std::sin(2 * kPi * 100.0 * double(i) / kSoundRate));
  // A wall clock: 30 ticks spread evenly over the loop, tick and tock in turn.
  for (int k = 0; k < 30; ++k) {
    long at = long(double(kLoop) * k / 30.0);
    double f = k % 2 ? 1650 : 2150;
    auto tick = Partials(f, {1.0, 1.9, 3.3}, {1.0, 0.4, 0.2}, {0.025, 0.015, 0.01}, 0.05, 0.0004);
    auto wood = Partials(f * 0.31, {1.0}, {1.0}, {0.04}, 0.05, 0.001);
    MixInto(p, 0, tick, at, 0.18f, true);
    MixInto(p, 0, wood, at, 0.06f, true);
  }
  MixInto(p, 0, Creak(rng, 0.8, 35, 0.8), long(Secs(11.3)), 0.05f, true);
  return p;
}

Pcm Wind() {
  Rng rng(8505);
  Pcm p = MakePcm(kLoop);
  LoopNoise gust(rng, kLoop, 10), tone(rng, kLoop, 7);
  auto noise = WhiteNoise(rng, kLoop);
  // Two resonant bands whose centres follow the gusts; coefficients are redrawn every 32 samples.
  auto howl = [&](double base, double span, double q) {
    Biquad f = Biquad::BandPass(base, q);
    size_t i = 0;
    auto run = [&](float v) {
      if (i % 32 == 0) {
        Biquad g = Biquad::BandPass(base + span * (0.5 + 0.5 * tone.At(i % kLoop)), q);
        g.x1 = f.x1; g.x2 = f.x2; g.y1 = f.y1; g.y2 = f.y2;
        f = g;
      }
      ++i;
      return f.Run(v);
    };
    return CyclicFilter(noise, [&](float v) { i %= kLoop; return run(v); });
  };
  auto low = howl(320, 380, 4.0), high = howl(700, 600, 6.0);
  Biquad hp = Biquad::HighPass(2500);
  auto rustle = CyclicFilter(noise, [&](float v) { return hp.Run(v); });
  for (size_t i = 0; i < kLoop; ++i) {
    double g = 0.55 + 0.45 * gust.At(i);
    p.ch[0][i] = float(g * (low[i] + 0.6 * high[i]) + 0.06 * g * g * rustle[i]);
  }
  return p;
}

Pcm FieldCrickets() {
  Rng rng(8606);
  Pcm p = MakePcm(kLoop);
  Biquad lp = Biquad::LowPass(400);
  auto air = CyclicFilter(WhiteNoise(rng, kLoop), [&](float v) { return lp.Run(v); });
  for (size_t i = 0; i < kLoop; ++i) p.ch[0][i] = 0.25f * air[i];
  AddCrickets(p, rng, 9, 0.1, 3800, 5200);
  // A frog now and then, low in the mix.
  Scatter(p, rng, 5, [&](float& g) { g = 0.12f; return Croak(rng, 70, 0.28); });
  return p;
}

void Make(const std::string& root, const char* path, Pcm (*make)(), double rmsDb) {
  Pcm p = make();
  FinishLoop(p, rmsDb);
  WriteSound(root, path, p);
}

// The ambience row plays at the music's default level, so these sit 0.5 to 2.5 dB under the
// music's -16 dBFS: heard behind it, within 6 dB of it.
void MakeAmbienceA(const std::string& root) {
  Make(root, "sounds/envir/rain.vag", Rain, -16.5);
  Make(root, "sounds/envir/fire.vag", Fire, -16.5);
  Make(root, "sounds/envir/night.wav", Night, -17);
}
void MakeAmbienceB(const std::string& root) {
  Make(root, "sounds/envir/room.vag", Room, -18.5);
  Make(root, "sounds/envir/wind.vag", Wind, -16.5);
  Make(root, "sounds/envir/crickets.vag", FieldCrickets, -17);
}

GeneratorRegistrar regA("sound-ambience-a", 0, MakeAmbienceA);
GeneratorRegistrar regB("sound-ambience-b", 0, MakeAmbienceB);
}  // namespace
