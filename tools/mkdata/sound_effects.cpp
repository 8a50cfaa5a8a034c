// tavro-mkdata: the built-in effects: select click, riffle shuffle, card deal, menu swish, thump, coin pour.
#include <cmath>
#include <string>
#include "generators.h"
#include "sound_files.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Effects share one loudness: an RMS of -22 dBFS over their loud part, peaks at -2 dBFS at most,
// and no 50 ms louder than kEffectWindowDb. They play at full level while the music and ambience
// rows default to 13 dB below it, so the loudest moment of any effect stays within 10 dB over the music.
void FinishEffect(Pcm& p, double rmsDb = -22.0) {
  FitLevel(p, rmsDb, -2.0);
  CapLoudestWindow(p, kEffectWindowDb);
  FadeEdges(p, Secs(0.001), Secs(0.01));
}

// A sine sweeping exponentially from f0 to f1 with an exponential decay (seconds to -60 dB).
std::vector<float> Thump(double f0, double f1, double sweep, double decay, double seconds) {
  size_t n = Secs(seconds);
  std::vector<float> out(n);
  double phase = 0, env = 1, d = std::exp(std::log(0.001) / (decay * kSoundRate));
  for (size_t i = 0; i < n; ++i, env *= d) {
    double t = double(i) / kSoundRate;
    double f = f1 + (f0 - f1) * std::exp(-t / sweep);
    phase += 2 * kPi * f / kSoundRate;
    double attack = std::min(1.0, double(i) / (0.002 * kSoundRate));
    out[i] = float(std::sin(phase) * env * attack);
  }
  return out;
}

// The flick of one card edge: a bright, very short noise tick with a papery body.
std::vector<float> Flick(Rng& rng, double brightness) {
  auto tick = NoiseBurst(rng, 2600 * brightness, 1.2, 0.0005, 0.012, 0.02);
  auto body = NoiseBurst(rng, 900 * brightness, 0.9, 0.001, 0.02, 0.03);
  for (size_t i = 0; i < tick.size(); ++i) body[i] += 0.8f * tick[i];
  return body;
}

// A card landing on cloth: a short swish into a soft slap.
Pcm Deal(Rng& rng) {
  Pcm p = MakePcm(Secs(0.16));
  size_t n = Secs(0.07);
  std::vector<float> swish(n);
  Biquad bp = Biquad::BandPass(1800, 0.8);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / double(n);
    double env = std::sin(kPi * t) * (0.4 + 0.6 * t);
    swish[i] = bp.Run(float(rng.Bipolar() * env));
  }
  MixInto(p, 0, swish, 0, 0.5f, false);
  MixInto(p, 0, NoiseBurst(rng, 700, 0.7, 0.001, 0.05, 0.09), long(n) - long(Secs(0.01)), 1.0f, false);
  MixInto(p, 0, Thump(220, 130, 0.02, 0.06, 0.09), long(n) - long(Secs(0.01)), 0.35f, false);
  return p;
}

void MakeEffects(const std::string& root) {
  Rng rng(7001);
  {  // select: a crisp wooden tick.
    Pcm p = MakePcm(Secs(0.08));
    MixInto(p, 0, Partials(1750, {1.0, 2.31, 3.9}, {1.0, 0.45, 0.2}, {0.035, 0.02, 0.012}, 0.08, 0.0008), 0, 0.8f, false);
    MixInto(p, 0, NoiseBurst(rng, 4200, 1.5, 0.0003, 0.006, 0.01), 0, 0.6f, false);
    FinishEffect(p);
    WriteSound(root, "sounds/select.vag", p);
  }
  {  // shuffle: two half-decks riffled together, then squared with a bridge.
    Pcm p = MakePcm(Secs(1.15));
    double t = 0.02;
    int count = 0;
    while (t < 0.82) {
      double x = t / 0.82;  // flicks speed up and then slow down as the riffle runs out
      double gap = 0.009 + 0.014 * (x - 0.45) * (x - 0.45) * 4 + rng.Range(0, 0.004);
      double level = 0.55 + 0.45 * std::sin(kPi * std::min(1.0, x * 1.1)) + rng.Range(-0.1, 0.1);
      MixInto(p, 0, Flick(rng, rng.Range(0.8, 1.25)), long(Secs(t)), float(level), false);
      t += gap;
      ++count;
    }
    // The bridge: a soft burr of cards falling together and a low thump.
    size_t at = Secs(0.86), n = Secs(0.22);
    std::vector<float> burr(n);
    Biquad lp = Biquad::LowPass(2500);
    for (size_t i = 0; i < n; ++i)
      burr[i] = lp.Run(float(rng.Bipolar() * std::exp(-double(i) / (0.05 * kSoundRate))));
    MixInto(p, 0, burr, long(at), 0.5f, false);
    MixInto(p, 0, Thump(160, 90, 0.03, 0.12, 0.2), long(at + Secs(0.03)), 0.45f, false);
    FinishEffect(p);
    WriteSound(root, "sounds/shuffle.vag", p);
  }
  {  // deal: one card laid down.
    Pcm p = Deal(rng);
    FinishEffect(p);
    WriteSound(root, "sounds/deal.vag", p);
  }
  {  // menu: an airy swish rising into a soft two-note chime.
    Pcm p = MakePcm(Secs(0.55));
    size_t n = Secs(0.18);
    std::vector<float> swish(n);
    for (size_t i = 0; i < n; ++i) {
      double x = double(i) / double(n);
      swish[i] = float(rng.Bipolar() * std::sin(kPi * x));
    }
    // A swept band-pass: coefficients follow the sweep, the state carries on.
    Biquad f = Biquad::BandPass(900, 1.4);
    for (size_t i = 0; i < n; ++i) {
      Biquad g = Biquad::BandPass(900 + 2600 * double(i) / double(n), 1.4);
      g.x1 = f.x1; g.x2 = f.x2; g.y1 = f.y1; g.y2 = f.y2;
      swish[i] = g.Run(swish[i]);
      f = g;
    }
    MixInto(p, 0, swish, 0, 0.45f, false);
    MixInto(p, 0, Partials(1318.5, {1, 2.0, 3.0}, {1, 0.3, 0.1}, {0.35, 0.2, 0.1}, 0.4), long(Secs(0.09)), 0.35f, false);
    MixInto(p, 0, Partials(1975.5, {1, 2.0}, {1, 0.25}, {0.3, 0.15}, 0.35), long(Secs(0.15)), 0.3f, false);
    FinishEffect(p, -24.0);
    WriteSound(root, "sounds/menu.vag", p);
  }
  {  // pound: a soft, round thump.
    Pcm p = MakePcm(Secs(0.3));
    MixInto(p, 0, Thump(120, 58, 0.03, 0.22, 0.3), 0, 1.0f, false);
    auto knock = NoiseBurst(rng, 400, 0.8, 0.001, 0.03, 0.05);
    MixInto(p, 0, knock, 0, 0.5f, false);
    FinishEffect(p, -21.0);
    WriteSound(root, "sounds/pound.vag", p);
  }
  {  // pour: a stream of coins spilling onto a pile.
    Pcm p = MakePcm(Secs(1.6));
    double t = 0.0;
    while (t < 1.2) {
      double x = t / 1.2;
      double density = 0.2 + 1.6 * std::sin(kPi * std::pow(x, 0.7));
      t += rng.Range(0.008, 0.05) / density;
      double f = rng.Range(2400, 4600);
      double level = rng.Range(0.25, 0.8) * (x < 0.1 ? x * 10 : 1.0);
      auto clink = Partials(f, {1.0, 1.52, 2.76, 3.9}, {1.0, 0.5, 0.35, 0.15},
                            {rng.Range(0.06, 0.2), 0.08, 0.05, 0.03}, 0.25, 0.0005);
      MixInto(p, 0, clink, long(Secs(t)), float(level), false);
      if (rng.Uniform() < 0.15) MixInto(p, 0, NoiseBurst(rng, 1200, 1.0, 0.001, 0.02, 0.03), long(Secs(t)), 0.3f, false);
    }
    FinishEffect(p);
    WriteSound(root, "sounds/pour.vag", p);
  }
}

GeneratorRegistrar reg("sound-effects", 0, MakeEffects);
}  // namespace
