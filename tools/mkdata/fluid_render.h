// tavro-mkdata: note sequences and their offline rendering with a General MIDI soundfont.
#pragma once
#include <vector>
#include "sound_dsp.h"

// One MIDI channel's instrument and mixer settings (controller values 0..127).
struct Part {
  int channel;
  int program;
  int bank = 0;  // 128 selects a drum kit
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  int chorus = 0;
};

// One note; times are in beats from the start of the score.
struct Note {
  double beat;
  double length;
  int channel;
  int key;
  int velocity;
};

struct Score {
  double bpm = 120;
  // Delay of the off-beat eighth as a fraction of a beat: 0 straight, 1/6 full triplet swing.
  double swing = 0;
  std::vector<Part> parts;
  std::vector<Note> notes;
  // Seconds rendered after the last note ends, for the release and the reverb tail.
  double tailSeconds = 2.0;
  // Reverb room size and level (0..1).
  double room = 0.45, reverbLevel = 0.5;
};

// Seconds from the start for a beat position, with the score's tempo and swing.
double BeatToSeconds(const Score& s, double beat);
// One synthesizer with the soundfont loaded, reused for several scores in turn (loading is the
// slow part). Exits the tool with a message when the soundfont cannot be loaded.
class FluidRenderer {
 public:
  FluidRenderer();
  ~FluidRenderer();
  FluidRenderer(const FluidRenderer&) = delete;
  FluidRenderer& operator=(const FluidRenderer&) = delete;
  // Renders the score at the default rate; `channels` 1 mixes the stereo output down to mono.
  // Deterministic: the same sequence of scores gives the same samples on every run.
  Pcm Render(const Score& s, int channels);

 private:
  void* settings_;
  void* synth_;
};

// Renders one score with a renderer of its own.
Pcm RenderScore(const Score& s, int channels);
