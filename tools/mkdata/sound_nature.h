// tavro-mkdata: synthesised natural sounds: creaks, birds, owls, frogs, crickets, rain drops and crackles.
#pragma once
#include <vector>
#include "sound_dsp.h"

// Wood under strain: stick-slip pulses at a wandering rate (Hz) through three body resonances.
std::vector<float> Creak(Rng& rng, double seconds, double rate, double pitch = 1.0);
// A songbird phrase of `notes` quick whistled chirps around `freq`.
std::vector<float> BirdSong(Rng& rng, int notes, double freq);
// One soft owl hoot around `freq`, `seconds` long.
std::vector<float> Hoot(double freq, double seconds);
// A frog croak: a burst of glottal pulses at `rate` Hz through a low resonance.
std::vector<float> Croak(Rng& rng, double rate, double seconds);
// A cricket chirp: `pulses` pulses of a sine carrier at `freq`.
std::vector<float> CricketChirp(double freq, int pulses);
// A rain drop hitting a surface: a bright tick with an optional small ringing ping.
std::vector<float> Drop(Rng& rng, bool ping);
// A fire crackle: a very short high click.
std::vector<float> Crackle(Rng& rng, double size);
// Filters a loop twice round and keeps the second pass, so the filter state at the join matches:
// the result repeats without a seam.
template <typename F>
std::vector<float> CyclicFilter(const std::vector<float>& x, F f) {
  for (float v : x) f(v);
  std::vector<float> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = f(x[i]);
  return y;
}
// White noise of n samples in [-1, 1).
std::vector<float> WhiteNoise(Rng& rng, size_t n);
