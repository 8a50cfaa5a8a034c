// tavro-mkdata: chord names, chord scales, charts and voicings.
#include "music_theory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {
// Turns chord names and bar charts into numbers and chooses the pitches that sound them. Tones,
// scales and tensions are semitones above a chord's root, in 0 to 11, and pitches are compared
// with them through PitchClass. It adds 12 before the second remainder because C++ keeps the sign:
// -1 becomes 11. ParseChart feeds ParseChord, and Voicing builds on ChordTones and Tensions.
int PitchClass(int p) { return ((p % 12) + 12) % 12; }
}  // namespace

// Reads a letter, then one optional accidental, and takes the rest as the quality. "Bbmaj7" starts
// at 11, drops to 10 and leaves "maj7"; "Cb" wraps from 0 to 11.
Chord ParseChord(const std::string& name) {
  static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  Chord c;
  if (name.empty() || name[0] < 'A' || name[0] > 'G') {
    std::fprintf(stderr, "tavro-mkdata: bad chord '%s'\n", name.c_str());
    std::exit(1);
  }
  c.root = kLetters[name[0] - 'A'];
  size_t i = 1;
  if (i < name.size() && name[i] == 'b') { c.root = PitchClass(c.root - 1); ++i; }
  else if (i < name.size() && name[i] == '#') { c.root = PitchClass(c.root + 1); ++i; }
  std::string q = name.substr(i);
  static const std::pair<const char*, Quality> kNames[] = {
      {"", Quality::Maj},       {"m", Quality::Min},      {"maj7", Quality::Maj7},
      {"m7", Quality::Min7},    {"7", Quality::Dom7},     {"m7b5", Quality::HalfDim},
      {"dim7", Quality::Dim7},  {"6", Quality::Maj6},     {"m6", Quality::Min6}};
  // The whole rest must match, so "m7" is not mistaken for "m" and the table order does not
  // matter.
  for (auto& [n, qual] : kNames)
    if (q == n) { c.quality = qual; return c; }
  std::fprintf(stderr, "tavro-mkdata: bad chord '%s'\n", name.c_str());
  std::exit(1);
}

// Voicing relies on this order: the root is first and the fifth third.
std::vector<int> ChordTones(const Chord& c) {
  switch (c.quality) {
    case Quality::Maj: return {0, 4, 7};
    case Quality::Min: return {0, 3, 7};
    case Quality::Maj7: return {0, 4, 7, 11};
    case Quality::Min7: return {0, 3, 7, 10};
    case Quality::Dom7: return {0, 4, 7, 10};
    case Quality::HalfDim: return {0, 3, 6, 10};
    case Quality::Dim7: return {0, 3, 6, 9};
    case Quality::Maj6: return {0, 4, 7, 9};
    case Quality::Min6: return {0, 3, 7, 9};
  }
  return {0, 4, 7};
}

std::vector<int> ChordScale(const Chord& c) {
  switch (c.quality) {
    case Quality::Maj: case Quality::Maj7: case Quality::Maj6: return {0, 2, 4, 5, 7, 9, 11};
    // Plain minor has the lowered sixth (8), while the minor seventh below has the raised one (9).
    case Quality::Min: return {0, 2, 3, 5, 7, 8, 10};
    case Quality::Min7: return {0, 2, 3, 5, 7, 9, 10};
    case Quality::Dom7: return {0, 2, 4, 5, 7, 9, 10};
    case Quality::HalfDim: return {0, 1, 3, 5, 6, 8, 10};
    case Quality::Dim7: return {0, 2, 3, 5, 6, 8, 9, 11};
    case Quality::Min6: return {0, 2, 3, 5, 7, 9, 11};
  }
  return {0, 2, 4, 5, 7, 9, 11};
}

// Voicing puts the first entry in the root's slot and a second in the fifth's; an empty list
// leaves the chord as it is.
std::vector<int> Tensions(const Chord& c) {
  switch (c.quality) {
    case Quality::Dom7: return {2, 9};
    case Quality::HalfDim: case Quality::Dim7: return {};
    default: return {2};
  }
}

// Beats before 0 wrap as well: -0.5 floors to -1 and gives the last beat. The chart must hold at
// least one beat, since n is a divisor.
const Chord& Chart::At(double beat) const {
  long n = long(beats.size());
  long b = long(std::floor(beat));
  return beats[size_t(((b % n) + n) % n)];
}

Chart ParseChart(const std::string& text, int beatsPerBar) {
  Chart chart;
  chart.beatsPerBar = beatsPerBar;
  std::stringstream bars(text);
  std::string bar;
  while (std::getline(bars, bar, '|')) {
    std::stringstream words(bar);
    std::vector<std::string> names;
    for (std::string w; words >> w;) names.push_back(w);
    // Empty bars add no beats, so a leading or trailing "|" is harmless.
    if (names.empty()) continue;
    // Rounded down, with the last chord filling the remainder: three chords in 4 beats play as 1,
    // 2, 3, 3. With more chords than beats, the surplus ones are dropped.
    int per = beatsPerBar / int(names.size());
    for (int b = 0; b < beatsPerBar; ++b)
      chart.beats.push_back(ParseChord(names[size_t(std::min(int(names.size()) - 1, b / std::max(1, per)))]));
  }
  return chart;
}

Chart Concat(const std::vector<Chart>& parts) {
  Chart out;
  if (!parts.empty()) out.beatsPerBar = parts[0].beatsPerBar;
  for (auto& p : parts) out.beats.insert(out.beats.end(), p.beats.begin(), p.beats.end());
  return out;
}

bool InSet(int pitch, int root, const std::vector<int>& set) {
  int pc = PitchClass(pitch - root);
  return std::find(set.begin(), set.end(), pc) != set.end();
}

// Twelve distances cover every pitch class, so just a set without usable tones returns the pitch
// unchanged.
int Nearest(int pitch, int root, const std::vector<int>& set) {
  for (int d = 0; d < 12; ++d) {
    if (InSet(pitch + d, root, set)) return pitch + d;
    if (InSet(pitch - d, root, set)) return pitch - d;
  }
  return pitch;
}

// In C major, 61 snaps up to 62 and two steps lead to 65. The scale must contain a value from 0 to
// 11, or the search would not end.
int ScaleStep(int pitch, int steps, int root, const std::vector<int>& scale) {
  int p = Nearest(pitch, root, scale);
  int dir = steps > 0 ? 1 : -1;
  for (int s = 0; s < std::abs(steps); ++s) {
    do p += dir;
    while (!InSet(p, root, scale));
  }
  return p;
}

std::vector<int> Voicing(const Chord& c, int lo, int centre, bool colour) {
  std::vector<int> tones = ChordTones(c);
  if (colour && tones.size() == 4) {
    auto t = Tensions(c);
    // Rootless voicing: the 9th takes the root's place; on a dominant the 13th replaces the 5th.
    if (!t.empty()) tones[0] = t[0];
    if (t.size() > 1) tones[2] = t[1];
  }
  std::vector<int> best;
  double bestDist = 1e9;
  // Try every inversion: start from each tone placed at or above lo, stack the rest upwards.
  for (size_t start = 0; start < tones.size(); ++start) {
    std::vector<int> v;
    // The lowest pitch of this class not below lo: for lo 50 and pitch class 11 the offset is 9,
    // giving 59.
    int p = lo + PitchClass(c.root + tones[start] - lo);
    v.push_back(p);
    for (size_t k = 1; k < tones.size(); ++k) {
      int q = v.back() + 1;
      while (PitchClass(q - c.root) != tones[(start + k) % tones.size()]) ++q;
      v.push_back(q);
    }
    double mean = 0;
    for (int x : v) mean += x;
    mean /= double(v.size());
    double d = std::fabs(mean - centre);
    // Keeps inversions whose top note is at most 16 above lo and whose mean is nearest the centre;
    // on a tie the earlier one stays.
    if (v.back() <= lo + 16 && d < bestDist) { bestDist = d; best = v; }
  }
  if (best.empty()) {
    for (size_t k = 0; k < tones.size(); ++k) best.push_back(lo + PitchClass(c.root + tones[k] - lo));
    std::sort(best.begin(), best.end());
  }
  return best;
}
