// tavro-mkdata: melody, bass, comping and drum players used by the music tracks and jingles.
#include "arrangement.h"

#include <algorithm>
#include <cmath>

namespace {
bool SameChord(const Chord& a, const Chord& b) { return a.root == b.root && a.quality == b.quality; }
// The second modulo is needed because % keeps the sign in C++: -1 gives 11 here, not -1.
int PitchClass(int p) { return ((p % 12) + 12) % 12; }
// The key of pitch class `pc` nearest to `near`.
int NearestOf(int pc, int near) {
  // The first candidate lies 0 to 11 semitones below `near`. For near 60 and pc 2 it is 50, ten
  // below, so the result is 62; a tie of six semitones stays below.
  int p = near - PitchClass(near - pc);
  return near - p > 6 ? p + 12 : p;
}
int Jitter(Rng& rng, int amount) { return int(std::lround(rng.Bipolar() * amount)); }

// True when the key sits a semitone from a chord tone without being a chord tone or a tension:
// the rub of an avoid note. `blue` (a pitch class, or -1) is let through on purpose.
bool Clashes(int key, const Chord& c, int blue) {
  // PitchClass never yields -1, so a `blue` of -1 switches this exemption off.
  if (PitchClass(key) == blue) return false;
  auto tones = ChordTones(c);
  if (InSet(key, c.root, tones) || InSet(key, c.root, Tensions(c))) return false;
  for (int t : tones) {
    // Distance above the chord tone modulo 12: 1 is a semitone above it, 11 a semitone below.
    int d = PitchClass(key - c.root - t);
    if (d == 1 || d == 11) return true;
  }
  return false;
}

// True when the key clashes with any chord sounding over [beat, beat + len).
bool ClashesOver(int key, const Chart& chart, double beat, double len, int blue) {
  // Samples the chart once per beat. A note at 1.5 lasting 2 beats is tested at 1.51, 2.01 and
  // 3.01; the 0.05 margin keeps a chord that starts where the note ends from counting.
  for (double b = std::floor(beat + 0.01); b < beat + len - 0.05; b += 1.0)
    if (Clashes(key, chart.At(std::max(b, beat) + 0.01), blue)) return true;
  return false;
}
}  // namespace

void AddNote(Score& s, double beat, double len, int channel, int key, int velocity) {
  // The clamp keeps soft or jittered notes audible, since MIDI treats a note-on of velocity 0 as a
  // note-off. Notes are stored in call order, not sorted by time.
  s.notes.push_back({beat, len, channel, key, std::clamp(velocity, 1, 127)});
}

// `key` carries the pitch from note to note, so each step depends on how the previous note was
// resolved. An empty motif returns `anchor` unchanged.
int PlayMotif(Score& s, const Chart& chart, const Motif& m, double start, int anchor, const Voice& v, Rng& rng) {
  int key = anchor;
  const int blue = v.keyRoot >= 0 ? PitchClass(v.keyRoot + 3) : -1;
  for (size_t i = 0; i < m.size(); ++i) {
    const MotifNote& n = m[i];
    double beat = start + n.at;
    // Sampling slightly after the onset picks the new chord when rounding leaves the beat just
    // short of a change.
    const Chord& c = chart.At(beat + 0.01);
    int root = c.root;
    auto tones = ChordTones(c);
    auto scale = ChordScale(c);
    if (v.keyRoot >= 0) {
      // Steps run in the key's scale; held notes land on the chord's tones or the blue third.
      root = c.root;
      tones.clear();
      for (int t : ChordTones(c)) tones.push_back(t);
      // All offsets are relative to the current chord's root, so the key's third has to be rebased
      // from keyRoot to c.root.
      tones.push_back(PitchClass(v.keyRoot + 3 - c.root));
      scale.clear();
      for (int t : v.keyScale) scale.push_back(PitchClass(v.keyRoot + t - c.root));
      // Rebasing wraps some degrees past the octave: with keyRoot 0 and chord root 5, degrees 0,
      // 5, 7 become 7, 0, 2, so ascending order must be restored.
      std::sort(scale.begin(), scale.end());
    }
    bool onBeat = std::fabs(beat - std::round(beat)) < 0.01;
    // Even beats are counted on the absolute beat, not from the bar line, so in three-beat bars
    // the strong places alternate from bar to bar.
    bool strong = (onBeat && (long(std::lround(beat)) % 2 == 0)) || n.len >= 1.0;
    if (i == 0) {
      // No range clamp applies here, so `anchor` must lie far enough inside lo..hi for its nearest
      // chord tone to fit.
      key = Nearest(anchor, root, tones);
    } else {
      int next = n.step ? ScaleStep(key, n.step, root, scale) : key;
      if (next > v.hi || next < v.lo) next = ScaleStep(key, -n.step, root, scale);
      if (strong && !InSet(next, root, tones)) {
        // Searches outward both ways, which needs a non-empty tone set to end. With up 2 and down
        // 1 semitones away, a rising step still goes up (2 <= 2) and a falling one goes down.
        int up = next + 1, down = next - 1;
        while (!InSet(up, root, tones)) ++up;
        while (!InSet(down, root, tones)) --down;
        // Resolve in the direction of travel unless the other side is clearly closer.
        bool goUp = n.step >= 0 ? up - next <= next - down + 1 : up - next + 1 < next - down;
        next = goUp ? up : down;
      }
      // The clamp comes last, so the range wins over landing on a chord tone.
      key = std::clamp(next, v.lo, v.hi);
    }
    double len = n.len;
    if (n.len >= 1.0 && ClashesOver(key, chart, beat, len, blue)) {
      // A held note that rubs against a later chord moves to the nearest key that suits every
      // chord it spans, or else ends where the rub would begin.
      int best = 0;
      // The nearest moves are tried first, upward before downward. Only real chord tones qualify,
      // not the blue third, and 0 means that nothing fitted.
      for (int d : {1, -1, 2, -2, 3, -3})
        if (key + d >= v.lo && key + d <= v.hi && InSet(key + d, c.root, ChordTones(c)) &&
            !ClashesOver(key + d, chart, beat, len, blue)) { best = d; break; }
      if (best) {
        key += best;
      } else {
        // Extends the note beat by beat until the next one clashes: from beat 4 with a rub at 6,
        // `end` stops at 6 and the length becomes 2.
        double end = std::floor(beat + 0.01) + 1.0;
        while (end < beat + len && !Clashes(key, chart.At(end + 0.01), blue)) end += 1.0;
        len = std::max(0.5, end - beat);
      }
    }
    // Drawn in a statement of its own, before the onset's draw, because C++ leaves the order of
    // argument evaluation open.
    int vel = v.velocity + (onBeat ? 6 : 0) + (n.len >= 1.0 ? 4 : 0) + Jitter(rng, 5);
    AddNote(s, beat + rng.Bipolar() * 0.012, len * 0.92, v.channel, key, vel);
  }
  return key;
}

void WalkingBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng) {
  int prev = NearestOf(chart.At(from).root, (v.lo + v.hi) / 2);
  for (double b = from; b < to - 0.5; b += 1.0) {
    const Chord& c = chart.At(b);
    // The line heads for the root of the next chord change, however far off it is.
    double change = b + 1;
    while (change < b + 8 && SameChord(chart.At(change), c)) change += 1;
    // The search stops eight beats ahead, so `next` may still be the same chord, and it can read
    // the chart beyond `to`.
    const Chord& next = chart.At(change);
    int beatsLeft = int(change - b);
    bool changeHere = b == from || !SameChord(chart.At(b - 1), c);
    bool changeNext = beatsLeft == 1;
    int target = NearestOf(next.root, prev);
    if (target > v.hi) target -= 12;
    if (target < v.lo) target += 12;
    int key;
    // A new chord takes priority over an approach, so a chord lasting one beat gets just its root.
    if (changeHere) {
      key = NearestOf(c.root, prev);
      if (key > v.hi) key -= 12;
      if (key < v.lo) key += 12;
    } else if (changeNext) {
      // Approach the next root from a semitone away, or from the scale step, coming from our side.
      int side = target >= prev ? -1 : 1;
      key = rng.Uniform() < 0.6 ? target + side : ScaleStep(target, side, c.root, ChordScale(c));
      // Avoids a repeated key: with prev 47 and target 48 the semitone below is already sounding,
      // so 49 is used.
      if (key == prev) key = target - side;
    } else {
      auto tones = ChordTones(c);
      int dir = target > prev ? 1 : target < prev ? -1 : (rng.Uniform() < 0.5 ? 1 : -1);
      // Close to the goal with beats to spare: arc away first, then come back.
      if (std::abs(target - prev) < 3 && beatsLeft >= 3) dir = -dir;
      // Turns round when fewer than five semitones remain in that direction.
      if (prev + 5 * dir > v.hi || prev + 5 * dir < v.lo) dir = -dir;
      key = prev + dir;
      while (!InSet(key, c.root, tones) || key == prev) key += dir;
      if (rng.Uniform() < 0.3) key = ScaleStep(prev, dir, c.root, ChordScale(c));
    }
    key = std::clamp(key, v.lo, v.hi);
    int vel = v.velocity + (changeHere ? 6 : 0) + Jitter(rng, 6);
    AddNote(s, b + rng.Bipolar() * 0.008, 0.92, v.channel, key, vel);
    prev = key;
  }
}

void WaltzBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng) {
  int bpb = chart.beatsPerBar;
  int prev = NearestOf(chart.At(from).root, v.lo + 7);
  int barIndex = 0;
  for (double b = from; b < to - 0.5; b += bpb, ++barIndex) {
    const Chord& c = chart.At(b);
    bool same = b > from && SameChord(chart.At(b - bpb), c);
    int root = std::clamp(NearestOf(c.root, prev), v.lo, v.hi);
    // Seven up and five down reach the same pitch class, so the fifth can fold under the root near
    // the top of the range.
    int key = same ? (root + 7 <= v.hi ? root + 7 : root - 5) : root;
    AddNote(s, b, 0.95, v.channel, key, v.velocity + 6 + Jitter(rng, 5));
    if (barIndex % 4 == 3 && b + bpb < to - 0.5) {
      // Walk up to the next bar's root.
      int target = NearestOf(chart.At(b + bpb).root, key);
      AddNote(s, b + 1, 0.9, v.channel, ScaleStep(target, -2, c.root, ChordScale(c)), v.velocity - 6 + Jitter(rng, 4));
      AddNote(s, b + 2, 0.9, v.channel, ScaleStep(target, -1, c.root, ChordScale(c)), v.velocity - 4 + Jitter(rng, 4));
    }
    // Keeps the root, not the fifth just played, so the next root is sought near the last root.
    prev = root;
  }
}

void BoogieBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng) {
  // Semitones above the root, whatever the chord's quality; the two lines alternate bar by bar.
  static const int kUp[4] = {0, 4, 7, 9}, kDown[4] = {10, 9, 7, 4};
  int bar = 0;
  for (double b = from; b < to - 0.5; b += 4.0, ++bar) {
    const Chord& c = chart.At(b);
    // This and the next line put the root in lo..lo+11, so the line peaks at lo+21; `hi` is not
    // consulted.
    int root = NearestOf(c.root, v.lo + 5);
    if (root < v.lo) root += 12;
    const int* line = bar % 2 == 0 ? kUp : kDown;
    bool lastBar = b + 4.0 >= to - 0.5;
    for (int k = 0; k < 4; ++k) {
      int key = root + line[k];
      if (lastBar && k > 0) break;
      AddNote(s, b + k, 0.62, v.channel, key, v.velocity + (k % 2 ? -4 : 6) + Jitter(rng, 4));
      // The shuffled ghost note on the off-beat.
      AddNote(s, b + k + 0.5, 0.35, v.channel, key, v.velocity - 26 + Jitter(rng, 4));
    }
  }
}

void BossaBass(Score& s, const Chart& chart, double from, double to, const Voice& v, Rng& rng) {
  int prev = NearestOf(chart.At(from).root, v.lo + 7);
  for (double b = from; b < to - 0.5; b += 4.0) {
    const Chord& c = chart.At(b);
    int root = std::clamp(NearestOf(c.root, prev), v.lo, v.hi);
    const Chord& half = chart.At(b + 2);
    // A chord change in mid-bar takes the new chord's root in place of the fifth.
    int fifth = SameChord(half, c) ? (root + 7 <= v.hi ? root + 7 : root - 5)
                                   : std::clamp(NearestOf(half.root, root), v.lo, v.hi);
    AddNote(s, b, 1.45, v.channel, root, v.velocity + 4 + Jitter(rng, 4));
    AddNote(s, b + 2, 1.45, v.channel, fifth, v.velocity - 2 + Jitter(rng, 4));
    const Chord& next = chart.At(b + 4);
    if (b + 4 < to - 0.5 && !SameChord(next, c))
      AddNote(s, b + 3.5, 0.45, v.channel, std::clamp(NearestOf(next.root, fifth), v.lo, v.hi), v.velocity - 8);
    prev = root;
  }
}

void Comp(Score& s, const Chart& chart, double from, double to, const std::vector<std::vector<Stroke>>& patterns,
          const Voice& v, int centre, bool colour, Rng& rng) {
  int bpb = chart.beatsPerBar;
  int mean = centre;
  for (double bar = from; bar < to - 0.5; bar += bpb) {
    const auto& pat = patterns[size_t(rng.Int(int(patterns.size())))];
    for (const Stroke& st : pat) {
      double beat = bar + st.at;
      if (beat >= to) continue;
      bool off = std::fabs(st.at - std::round(st.at)) > 0.01;
      // An off-beat stroke at 1.5 in a bar starting at 8 reads the chord at beat 10.
      const Chord& c = chart.At(off ? std::ceil(beat) : beat);
      auto notes = Voicing(c, v.lo, mean, colour);
      int sum = 0;
      for (int k : notes) sum += k;
      // Pulls the voicing centre halfway back to `centre` so it cannot drift: centre 60 and an
      // average of 64 give 62. Voicing must return at least one note.
      mean = (sum / int(notes.size()) + centre) / 2;
      int vel = int(v.velocity * st.gain) + Jitter(rng, 5);
      double len = std::min(st.len, to - beat);
      for (size_t i = 0; i < notes.size(); ++i)
        AddNote(s, beat + 0.006 * double(i) + rng.Bipolar() * 0.006, len, v.channel, notes[i], vel - int(i));
    }
  }
}

void Pad(Score& s, const Chart& chart, double from, double to, const Voice& v, int centre, bool colour) {
  double start = from;
  int mean = centre;
  for (double b = from + 1; b <= to + 0.01; b += 1.0) {
    // Notes are emitted only when the chord changes or `to` is reached, so the span should be a
    // whole number of beats for the last chord to sound.
    if (b < to - 0.01 && SameChord(chart.At(b), chart.At(start))) continue;
    auto notes = Voicing(chart.At(start), v.lo, mean, colour);
    int sum = 0;
    for (int k : notes) sum += k;
    mean = (sum / int(notes.size()) + centre) / 2;
    for (int k : notes) AddNote(s, start, b - start - 0.05, v.channel, k, v.velocity);
    start = b;
  }
}

void Drums(Score& s, double from, double to, const std::vector<Hit>& pattern, double length, int channel, Rng& rng) {
  for (double b = from; b < to - 0.01; b += length)
    for (const Hit& h : pattern) {
      double at = b + h.at;
      if (at >= to - 0.01) continue;
      // Hits with chance 1 take no draw.
      if (h.chance < 1.0 && rng.Uniform() >= h.chance) continue;
      AddNote(s, at + rng.Bipolar() * 0.006, 0.25, channel, h.key, h.velocity + Jitter(rng, 6));
    }
}

void DrumFill(Score& s, double at, double beats, int channel, Rng& rng, bool soft) {
  static const int kKeys[] = {38, 38, 50, 48, 47, 45, 43, 41};
  int steps = int(beats * 2);
  for (int i = 0; i < steps; ++i) {
    // Spreads the eight keys over the fill: four steps take entries 0, 2, 4 and 6, that is 38, 50,
    // 47 and 43.
    int key = soft ? 38 : kKeys[std::min(7, i * 8 / std::max(1, steps))];
    // The last step is never dropped, so the fill ends on a hit.
    if (rng.Uniform() < 0.25 && i + 1 < steps) continue;
    int vel = (soft ? 40 : 60) + i * (soft ? 3 : 6) + Jitter(rng, 4);
    AddNote(s, at + 0.5 * i, 0.25, channel, key, vel);
  }
}
