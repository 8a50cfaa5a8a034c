// tavro-mkdata: chords, chord scales, chord charts and voice-led voicings for the composed music.
#pragma once
#include <string>
#include <vector>

enum class Quality { Maj, Min, Maj7, Min7, Dom7, HalfDim, Dim7, Maj6, Min6 };

struct Chord {
  int root = 0;  // pitch class, 0 = C
  Quality quality = Quality::Maj;
};

// Parses "F", "Bbmaj7", "C#m7", "G7", "Bm7b5", "Edim7", "F6", "Dm6", "Am"; exits on a bad name.
Chord ParseChord(const std::string& name);
// Chord tones as semitones above the root (3 or 4 of them).
std::vector<int> ChordTones(const Chord& c);
// The chord scale as semitones above the root (7 or 8 of them, ascending).
std::vector<int> ChordScale(const Chord& c);
// Tension tones for colourful voicings (the 9th, and the 13th on dominants) above the root.
std::vector<int> Tensions(const Chord& c);

// A chart of one chord per beat, repeating; built from bars separated by "|", each bar holding
// one chord or several that split it evenly ("Gm7 C7").
struct Chart {
  int beatsPerBar = 4;
  std::vector<Chord> beats;
  // The chord sounding at a beat (the chart repeats).
  const Chord& At(double beat) const;
  double Length() const { return double(beats.size()); }
};
Chart ParseChart(const std::string& text, int beatsPerBar);
// Joins charts end to end.
Chart Concat(const std::vector<Chart>& parts);

// True when the pitch's class is one of the given semitones above `root`.
bool InSet(int pitch, int root, const std::vector<int>& set);
// The pitch of the set closest to `pitch` (ties go up).
int Nearest(int pitch, int root, const std::vector<int>& set);
// Moves `steps` scale degrees from `pitch` (first snapped onto the scale).
int ScaleStep(int pitch, int steps, int root, const std::vector<int>& scale);
// Close voicing of the chord (chord tones and, with `colour`, tensions replacing the root and 5th)
// whose notes lie in [lo, lo + 14] and whose centre is nearest `centre`: smooth voice leading.
std::vector<int> Voicing(const Chord& c, int lo, int centre, bool colour);
