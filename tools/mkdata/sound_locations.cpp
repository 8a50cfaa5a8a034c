// tavro-mkdata: the sounds of each location: reward stings (7, 8), fly-home (9), win and game-over jingles,
// and two hot-spot sounds.
#include <cmath>
#include <cstdio>
#include <string>
#include "arrangement.h"
#include "generators.h"
#include "sound_files.h"
#include "sound_nature.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

enum class Spot { Bell, Creak, Bird, WindChime, Owl, ClockChime, Glass, ShopBell, Gong, Frog };

// Each location has its own small band and key, so its stings and jingles belong together.
struct Place {
  const char* id;
  int chime;     // GM program of the stings
  int lead;      // GM program of the jingle melody
  int harmony;   // GM program of the jingle chords
  int key;       // tonic key (MIDI, around middle C)
  Spot spot1, spot2;
};

const Place kPlaces[] = {
    {"01", 8, 56, 0, 60, Spot::Bell, Spot::Creak},          // celesta, trumpet, piano in C
    {"02", 9, 73, 48, 62, Spot::Bird, Spot::WindChime},     // glockenspiel, flute, strings in D
    {"03", 10, 71, 4, 58, Spot::Owl, Spot::ClockChime},     // music box, clarinet, electric piano in Bb
    {"21", 11, 65, 0, 65, Spot::Glass, Spot::ShopBell},     // vibraphone, alto sax, piano in F
    {"22", 12, 61, 16, 63, Spot::Gong, Spot::Bird},         // marimba, brass, organ in Eb
    {"23", 108, 0, 48, 67, Spot::Frog, Spot::Creak},        // kalimba, piano, strings in G
};

constexpr int kDrums = 9;

// Stings and spot sounds: even loudness, peaks under -2 dBFS, short clean edges.
void FinishShort(Pcm& p, double rmsDb) {
  FitLevel(p, rmsDb, -2.0);
  CapLoudestWindow(p, kEffectWindowDb);
  FadeEdges(p, Secs(0.002), Secs(0.05));
}

// Jingles play on a stream row: they must be longer than one stream half (or the music keeper
// cuts them off at once), start and end quietly, and fill whole halves.
void FinishJingle(Pcm& p) {
  SetLength(p, std::max(p.Frames(), size_t(kStreamHalf) * 3));
  FitLevel(p, -16.0, -2.0);
  FadeEdges(p, Secs(0.004), Secs(0.3));
  PadToHalves(p);
}

Score Sting(const Place& pl, bool three) {
  Score s;
  s.bpm = 200;
  s.tailSeconds = three ? 0.7 : 0.55;
  s.parts = {{0, pl.chime, 0, 110, 64, 40, 0}};
  int k = pl.key + 12;
  if (three) {
    AddNote(s, 0, 0.5, 0, k, 96);
    AddNote(s, 0.5, 0.5, 0, k + 4, 100);
    AddNote(s, 1.0, 0.5, 0, k + 7, 104);
    AddNote(s, 1.5, 1.0, 0, k + 12, 110);
  } else {
    AddNote(s, 0, 0.6, 0, k + 7, 104);
    AddNote(s, 0, 0.6, 0, k + 12, 96);
  }
  return s;
}

Score Chime(const Place& pl) {
  Score s;
  s.bpm = 240;
  s.tailSeconds = 0.4;
  s.parts = {{0, pl.chime, 0, 100, 64, 40, 0}};
  AddNote(s, 0.0, 0.5, 0, pl.key + 24, 90);
  return s;
}

Score Win(const Place& pl) {
  Score s;
  s.bpm = 150;
  s.tailSeconds = 2.2;
  s.parts = {{0, pl.lead, 0, 110, 64, 50, 0}, {1, pl.harmony, 0, 88, 64, 50, 0},
             {2, 33, 0, 100, 64, 20, 0}, {kDrums, 0, 128, 90, 64, 30, 0}};
  int k = pl.key;
  // A rising run into the major ninth chord, held under a cymbal.
  const int run[] = {0, 4, 7, 12, 7, 12, 16};
  for (int i = 0; i < 7; ++i) AddNote(s, 0.5 * i, 0.45, 0, k + run[i], 92 + 3 * i);
  AddNote(s, 3.5, 4, 0, k + 19, 112);
  for (int t : {0, 4, 7, 11, 14}) AddNote(s, 3.5, 4, 1, k + t, 84);
  AddNote(s, 0, 1.5, 1, k - 5, 70);
  AddNote(s, 1.5, 1.5, 1, k - 3, 70);
  AddNote(s, 0, 1.5, 2, k - 24 + 7, 90);
  AddNote(s, 1.5, 1.5, 2, k - 24 + 9, 90);
  AddNote(s, 3.5, 4, 2, k - 24, 100);
  for (int i = 0; i < 6; ++i) AddNote(s, 0.5 * i + 0.5, 0.2, kDrums, 38, 40 + 8 * i);
  AddNote(s, 3.5, 2, kDrums, 49, 100);
  AddNote(s, 3.5, 1, kDrums, 36, 100);
  return s;
}

Score Over(const Place& pl) {
  Score s;
  s.bpm = 92;
  s.tailSeconds = 2.4;
  s.parts = {{0, pl.lead, 0, 104, 64, 50, 0}, {1, pl.harmony, 0, 84, 64, 50, 0},
             {2, 33, 0, 96, 64, 20, 0}, {kDrums, 0, 128, 80, 64, 30, 0}};
  int k = pl.key;
  // Falling by semitones onto a minor sixth chord: the game is over, gently.
  const int fall[] = {7, 6, 5, 4};
  for (int i = 0; i < 4; ++i) AddNote(s, i, i == 3 ? 3.5 : 0.9, 0, k + fall[i], 96 - 4 * i);
  for (int t : {-5, 0, 3}) AddNote(s, 0, 2.9, 1, k + t, 70);
  for (int t : {-4, -1, 3}) AddNote(s, 3, 3.5, 1, k + t - 1, 68);
  AddNote(s, 0, 2.9, 2, k - 24 + 7, 84);
  AddNote(s, 3, 3.5, 2, k - 24, 90);
  AddNote(s, 3, 2, kDrums, 52, 52);
  AddNote(s, 3, 1, kDrums, 36, 70);
  return s;
}

// A whoosh that rises in pitch, for a card flying to its foundation.
std::vector<float> Whoosh(Rng& rng, double seconds) {
  size_t n = Secs(seconds);
  std::vector<float> out(n);
  Biquad f = Biquad::BandPass(600, 1.6);
  for (size_t i = 0; i < n; ++i) {
    double x = double(i) / double(n);
    if (i % 16 == 0) {
      Biquad g = Biquad::BandPass(600 + 3400 * x * x, 1.6);
      g.x1 = f.x1; g.x2 = f.x2; g.y1 = f.y1; g.y2 = f.y2;
      f = g;
    }
    out[i] = f.Run(float(rng.Bipolar() * std::sin(kPi * x) * (0.3 + 0.7 * x)));
  }
  return out;
}

Pcm Mono(const std::vector<float>& v, double padSeconds = 0.0) {
  Pcm p = MakePcm(v.size() + Secs(padSeconds));
  MixInto(p, 0, v, 0, 1.0f, false);
  return p;
}

Pcm SpotSound(Spot kind, const Place& pl, Rng& rng, FluidRenderer& fluid) {
  switch (kind) {
    case Spot::Bell: {
      Score s;
      s.tailSeconds = 3.0;
      s.parts = {{0, 14, 0, 110, 64, 50, 0}};
      AddNote(s, 0, 1, 0, pl.key, 100);
      AddNote(s, 1.5, 1, 0, pl.key - 5, 92);
      return fluid.Render(s, 1);
    }
    case Spot::ClockChime: {
      Score s;
      s.bpm = 100;
      s.tailSeconds = 2.5;
      s.parts = {{0, 14, 0, 108, 64, 50, 0}};
      const int tune[] = {4, 0, 2, -5};
      for (int i = 0; i < 4; ++i) AddNote(s, i, 1, 0, pl.key + tune[i], 96);
      return fluid.Render(s, 1);
    }
    case Spot::Creak: return Mono(Creak(rng, 1.2, 42, rng.Range(0.85, 1.15)), 0.1);
    case Spot::Bird: {
      auto song = BirdSong(rng, 7, rng.Range(2600, 3400));
      return Mono(song, 0.1);
    }
    case Spot::Owl: {
      Pcm p = MakePcm(Secs(2.2));
      MixInto(p, 0, Hoot(390, 0.55), 0, 1.0f, false);
      MixInto(p, 0, Hoot(382, 0.3), long(Secs(0.9)), 0.85f, false);
      MixInto(p, 0, Hoot(376, 0.5), long(Secs(1.3)), 0.85f, false);
      return p;
    }
    case Spot::Frog: {
      Pcm p = MakePcm(Secs(1.3));
      MixInto(p, 0, Croak(rng, 68, 0.32), 0, 1.0f, false);
      MixInto(p, 0, Croak(rng, 64, 0.38), long(Secs(0.55)), 0.9f, false);
      return p;
    }
    case Spot::WindChime: {
      Pcm p = MakePcm(Secs(3.2));
      const int penta[] = {0, 2, 4, 7, 9, 12, 14};
      for (int i = 0; i < 9; ++i) {
        double f = 440.0 * std::pow(2.0, (pl.key + 24 + penta[rng.Int(7)] - 69) / 12.0);
        auto tube = Partials(f, {1.0, 2.76, 5.4}, {1.0, 0.4, 0.15}, {1.6, 0.7, 0.3}, 2.0, 0.001);
        MixInto(p, 0, tube, long(Secs(0.05 + 0.13 * i + rng.Range(0, 0.08))), float(rng.Range(0.3, 0.6)), false);
      }
      return p;
    }
    case Spot::Glass: {
      Pcm p = MakePcm(Secs(1.2));
      auto clink = [&](double f) { return Partials(f, {1.0, 2.71, 5.15}, {1.0, 0.35, 0.12}, {0.9, 0.4, 0.15}, 1.0, 0.0004); };
      MixInto(p, 0, clink(3050), 0, 0.7f, false);
      MixInto(p, 0, clink(3420), long(Secs(0.004)), 0.5f, false);
      return p;
    }
    case Spot::ShopBell: {
      Pcm p = MakePcm(Secs(1.6));
      auto ding = Partials(2250, {1.0, 2.32, 4.25, 6.63}, {1.0, 0.5, 0.25, 0.1}, {1.0, 0.6, 0.3, 0.15}, 1.4, 0.0005);
      MixInto(p, 0, ding, 0, 0.6f, false);
      MixInto(p, 0, ding, long(Secs(0.16)), 0.45f, false);
      return p;
    }
    case Spot::Gong: {
      Pcm p = MakePcm(Secs(4.0));
      auto body = Partials(98, {1.0, 1.52, 2.03, 2.61, 3.17, 4.2, 5.43}, {1.0, 0.8, 0.6, 0.5, 0.35, 0.25, 0.15},
                           {3.8, 3.2, 2.8, 2.2, 1.8, 1.2, 0.9}, 4.0, 0.01);
      MixInto(p, 0, body, 0, 1.0f, false);
      MixInto(p, 0, NoiseBurst(rng, 300, 0.8, 0.002, 0.12, 0.2), 0, 0.4f, false);
      return p;
    }
  }
  return MakePcm(Secs(0.1));
}

void MakeLocations(const std::string& root) {
  FluidRenderer fluid;
  Rng rng(9001);
  for (const Place& pl : kPlaces) {
    auto name = [&](const char* what) { return std::string("sounds/loc") + pl.id + "_" + what + ".vag"; };
    Pcm fx7 = fluid.Render(Sting(pl, true), 1);
    FinishShort(fx7, -22);
    WriteSound(root, name("fx7"), fx7);
    Pcm fx8 = fluid.Render(Sting(pl, false), 1);
    FinishShort(fx8, -23);
    WriteSound(root, name("fx8"), fx8);
    // Fly home: the whoosh lands on a small chime.
    Pcm fx9 = MakePcm(Secs(0.7));
    MixInto(fx9, 0, Whoosh(rng, 0.26), 0, 1.0f, false);
    Pcm ping = fluid.Render(Chime(pl), 1);
    ApplyGainDb(ping, 12.0 - PeakDb(ping) - 14.0);
    MixInto(fx9, 0, ping.ch[0], long(Secs(0.2)), 1.0f, false);
    FinishShort(fx9, -23);
    WriteSound(root, name("fx9"), fx9);
    Pcm win = fluid.Render(Win(pl), 1);
    FinishJingle(win);
    WriteSound(root, name("win"), win);
    Pcm over = fluid.Render(Over(pl), 1);
    FinishJingle(over);
    WriteSound(root, name("over"), over);
    Pcm s1 = SpotSound(pl.spot1, pl, rng, fluid);
    FinishShort(s1, -22);
    WriteSound(root, name("spot1"), s1);
    Pcm s2 = SpotSound(pl.spot2, pl, rng, fluid);
    FinishShort(s2, -22);
    WriteSound(root, name("spot2"), s2);
  }
}

GeneratorRegistrar reg("sound-locations", 0, MakeLocations);
}  // namespace
