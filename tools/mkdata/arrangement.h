// tavro-mkdata: the players of the composed music: melody from motifs, bass lines, comping and drums.
#pragma once
#include <vector>
#include "fluid_render.h"
#include "music_theory.h"

// One note of a motif: onset and length in beats from the motif start, and its move in scale
// degrees from the previous note (ignored for the first note, which lands on a chord tone).
struct MotifNote {
  double at;
  double len;
  int step;
};
using Motif = std::vector<MotifNote>;

struct Voice {
  int channel;
  int lo, hi;      // key range
  int velocity;    // base velocity
  // With keyRoot >= 0 the melody moves in this scale of the key instead of the chord scales and
  // lands on the key's minor pentatonic (a blues line keeps its shape across the changes).
  int keyRoot = -1;
  std::vector<int> keyScale = {};
};

// Plays the motif from beat `start` over the chart. The first note is the chord tone nearest
// `anchor`; later notes move by scale steps in the chord scale, and long or strong-beat notes
// land on chord tones. Steps that would leave the range turn back. Returns the last key.
int PlayMotif(Score& s, const Chart& chart, const Motif& m, double start, int anchor, const Voice& v, Rng& rng);

// Quarter-note walking bass over [from, to): roots on chord changes, chord tones between,
// a chromatic or scale approach into each new chord.
void WalkingBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng);
// A bass note per bar on its first beat (root, then the fifth while the chord stays), with a walk-up
// over the last bar of every four.
void WaltzBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng);
// Shuffle boogie: root, third, fifth, sixth, flat seventh and back, one note per beat.
void BoogieBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng);
// Bossa bass: root on one, fifth on three, an anticipation of the next root on the last off-beat.
void BossaBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng);

// One chord stroke of a comping pattern: onset and length in beats within the pattern, velocity scale.
struct Stroke {
  double at;
  double len;
  double gain;
};
// Plays chord strokes over [from, to), choosing one of the patterns (each one bar long) per bar with
// the generator; strokes on an off-beat take the chord of the following beat (anticipation).
// Voicings lead smoothly from `lo` around `centre`; `colour` uses rootless ninth voicings.
void Comp(Score& s, const Chart& chart, double from, double to, const std::vector<std::vector<Stroke>>& patterns,
          const Voice& v, int centre, bool colour, Rng& rng);
// Holds each chord of the chart over [from, to) as a pad, changing where the chart changes.
void Pad(Score& s, const Chart& chart, double from, double to, const Voice& v, int centre, bool colour);

// One drum hit of a pattern: onset in beats, key, velocity and the chance it is played.
struct Hit {
  double at;
  int key;
  int velocity;
  double chance = 1.0;
};
// Repeats the pattern (of `length` beats) over [from, to) on the drum channel, with small velocity changes.
void Drums(Score& s, double from, double to, const std::vector<Hit>& pattern, double length, int channel,
           Rng& rng);
// A short fill over the beats [at, at + beats): snare and toms in eighths, rising in loudness.
void DrumFill(Score& s, double at, double beats, int channel, Rng& rng, bool soft);
// Adds one note.
void AddNote(Score& s, double beat, double len, int channel, int key, int velocity);
