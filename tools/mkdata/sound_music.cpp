// tavro-mkdata: the theme music: four composed tracks (swing, waltz, shuffle blues, bossa) rendered in stereo.
#include <cmath>
#include <string>
#include "arrangement.h"
#include "generators.h"
#include "sound_files.h"

namespace {

// Drum keys of the General MIDI kits.
enum : int {
  kKick = 36, kStick = 37, kSnare = 38, kHatClosed = 42, kHatPedal = 44, kHatOpen = 46,
  kCrash = 49, kRide = 51, kRideBell = 53, kCabasa = 69, kShaker = 70
};
// MIDI channel 10 counted from zero, which General MIDI reserves for percussion. On it a key
// number picks an instrument instead of a pitch, so the drum keys above go where other parts pass
// notes.
constexpr int kDrumChannel = 9;

// Silence at the head so the first attack does not meet the decoder's cold start.
constexpr double kLeadSeconds = 0.12;

// Level, edges and length of a finished track: it starts and ends in silence and fills whole
// stream halves, so the restart of the stream joins two quiet points.
void FinishTrack(Pcm& p) {
  // The silence goes in before the fades, so the 5 ms fade-in is spent inside these 120 ms and
  // leaves the first attack whole. Padding comes last because it settles the final length; done
  // earlier, the 0.4 s fade-out could fall on the padding instead of the end of the music.
  Pcm lead = MakePcm(Secs(kLeadSeconds), int(p.ch.size()));
  for (size_t c = 0; c < p.ch.size(); ++c) p.ch[c].insert(p.ch[c].begin(), lead.ch[c].begin(), lead.ch[c].end());
  FitLevel(p, -16.0, -2.0);
  FadeEdges(p, Secs(0.005), Secs(0.4));
  PadToHalves(p);
}

// Places motifs one after another, each `span` beats long, with their anchors.
void Phrase(Score& s, const Chart& chart, double start, double span, const std::vector<const Motif*>& motifs,
            const std::vector<int>& anchors, const Voice& v, Rng& rng) {
  // Motif i starts at start + span * i: with start 16 and span 8 the starts are 16, 24, 32 and so
  // on. The loop is bounded by motifs alone, so anchors must hold at least as many entries.
  // Nothing trims a motif to span; one that is longer runs into the next.
  for (size_t i = 0; i < motifs.size(); ++i) PlayMotif(s, chart, *motifs[i], start + span * double(i), anchors[i], v, rng);
}

// ---- Swing in F: intro, AABA head on vibraphone, a tenor chorus over two A's, the head's last A, tag.
Score JazzScore() {
  // A fixed seed of the score's own keeps its playing independent of the other tracks. The same
  // generator is handed by reference to the calls below, so adding, removing or reordering one
  // that draws from it also changes what follows.
  Rng rng(101);
  Score s;
  s.bpm = 150;
  s.swing = 0.13;
  s.tailSeconds = 3.0;
  // The first field is the channel that AddNote calls and voices refer to, and the second is the
  // General MIDI program counted from zero: 11 is vibraphone, 66 tenor sax. A note for a channel
  // not listed here has no instrument chosen for it.
  s.parts = {{0, 11, 0, 104, 76, 52, 0}, {1, 0, 0, 84, 48, 40, 0}, {2, 32, 0, 112, 62, 18, 0},
             {3, 66, 0, 96, 82, 48, 0}, {kDrumChannel, 32, 128, 92, 64, 34, 0}};
  const std::string a1 = "Fmaj7 | D7 | Gm7 | C7 | Am7 D7 | Gm7 C7 | Fmaj7 D7 | Gm7 C7 |";
  const std::string a2 = "Fmaj7 | D7 | Gm7 | C7 | Am7 D7 | Gm7 C7 | F6 | Cm7 F7 |";
  const std::string a3 = "Fmaj7 | D7 | Gm7 | C7 | Am7 D7 | Gm7 C7 | F6 | F6 |";
  const std::string b = "Bbmaj7 | Bbm7 Eb7 | Am7 | D7 | Gm7 | C7 | Gm7 | C7 |";
  const std::string intro = "Gm7 C7 | Am7 D7 | Gm7 C7 | Gm7 C7 |";
  // The bar count must agree with the beat marks below. Four intro bars of 4 beats put the head at
  // 16; its 32 bars reach 144, the two solo sections 208, the last A 240, and one F6 bar is left
  // for the ending. Each section string ends in a bar line, so the strings can be joined directly.
  Chart chart = ParseChart(intro + a1 + a2 + b + a1 + a1 + a2 + a3 + "F6 |", 4);
  const double head = 16, solo = 144, last = 208, end = 240;

  // Each note begins with its start beat and length. The motifs of this tune end by beat 8, the
  // span given to Phrase: the last note here starts at 7 and lasts 1. A longer motif would overlap
  // its successor.
  Motif m1 = {{0, 1, 0}, {1, 0.5, 2}, {1.5, 0.5, 1}, {2, 1.5, -1}, {3.5, 0.5, -2}, {4, 2.5, 1}, {6.5, 0.5, -1}, {7, 1, -1}};
  Motif m2 = {{0, 0.5, 0}, {0.5, 0.5, -1}, {1, 0.5, -1}, {1.5, 0.5, 2}, {2, 2, -1}, {4, 1, 3}, {5, 1, -1}, {6, 2, -1}};
  Motif m3 = {{0, 1, 0}, {1, 1, -1}, {2, 1, -1}, {3, 1, -1}, {4, 3.5, -2}};
  Motif b1 = {{0, 2, 0}, {2, 1, 2}, {3, 1, 1}, {4, 3, -1}, {7, 1, -1}};
  Motif b2 = {{0, 1.5, 0}, {1.5, 0.5, -1}, {2, 0.5, -1}, {2.5, 0.5, -1}, {3, 1, 2}, {4, 2, 1}, {6, 2, -3}};
  Motif s1 = {{0, .5, 0}, {.5, .5, 1}, {1, .5, 1}, {1.5, .5, 1}, {2, .5, -1}, {2.5, .5, -1}, {3, 1, -2},
              {4, .5, 2}, {4.5, .5, 1}, {5, .5, -1}, {5.5, .5, -1}, {6, 1.5, -1}};
  Motif s2 = {{0.5, .5, 0}, {1, .5, -1}, {1.5, .5, -1}, {2, .5, -1}, {2.5, .5, 3}, {3, .5, -1}, {3.5, .5, -1},
              {4, 2, -1}, {6, .5, 2}, {6.5, .5, 1}, {7, 1, 1}};
  Motif s3 = {{0, 1.5, 0}, {1.5, .5, 1}, {2, .5, 1}, {2.5, .5, 1}, {3, .5, -1}, {3.5, .5, -2}, {4, 3, -1}};

  Voice vibes{0, 60, 86, 84}, tenor{3, 50, 75, 88};
  // A closing section anchors its last motif on 65, the tonic F, where an open one uses 72, the C
  // a fifth higher, and so leads on to the next section.
  auto aSection = [&](double at, bool closing) {
    Phrase(s, chart, at, 8, {&m1, &m1, &m2, &m3}, {69, 72, 74, closing ? 65 : 72}, vibes, rng);
  };
  aSection(head, false);
  aSection(head + 32, true);
  Phrase(s, chart, head + 64, 8, {&b1, &b2, &b1, &b2}, {74, 77, 72, 74}, vibes, rng);
  aSection(head + 96, true);
  // Eight motifs of 8 beats fill the 64 beats from solo to last exactly, so the tenor is done when
  // the vibraphone takes up the head again.
  Phrase(s, chart, solo, 8, {&s1, &s2, &s1, &s3, &s2, &s1, &s2, &s3}, {65, 70, 72, 69, 74, 72, 70, 65}, tenor, rng);
  aSection(last, true);
  AddNote(s, end, 4, 0, 77, 90);

  Voice bass{2, 29, 52, 92}, piano{1, 50, 80, 60};
  // The bass, comping and drum patterns stop at end. The final chord is written out note by note,
  // so a change to end moves both together, but the chart must still have a bar there.
  WalkingBass(s, chart, 0, end, bass, rng);
  AddNote(s, end, 4, 2, 41, 100);
  std::vector<std::vector<Stroke>> comp = {{{0, 1, 1}, {1.5, 0.5, 0.9}}, {{1.5, 0.5, 0.9}, {3, 1, 0.85}},
                                           {{0, 2, 1}, {3.5, 0.5, 0.9}}, {{1, 0.5, 0.9}, {2.5, 1.5, 0.95}},
                                           {{0.5, 0.5, 0.8}, {2, 1, 1}}};
  Comp(s, chart, 0, end, comp, piano, 58, true, rng);
  // The chord is rolled upward: key 41 sounds exactly at end, key 64 comes 0.02 * 23 / 4 = 0.115
  // beats later, about 46 ms at 150 bpm.
  for (int k : {41, 48, 52, 55, 57, 62, 64}) AddNote(s, end + 0.02 * (k - 41) / 4.0, 4, 1, k, 70);

  std::vector<Hit> swing = {{0, kRide, 72}, {1, kRide, 80}, {1.5, kRide, 56}, {2, kRide, 72}, {3, kRide, 80},
                            {3.5, kRide, 56}, {1, kHatPedal, 58}, {3, kHatPedal, 58}, {0, kKick, 34},
                            {2, kKick, 30}, {2.5, kSnare, 38, 0.2}, {3.5, kSnare, 34, 0.15}, {1.5, kSnare, 30, 0.1}};
  std::vector<Hit> brushes = {{0, kHatClosed, 50}, {1, kHatPedal, 56}, {2, kHatClosed, 50}, {3, kHatPedal, 56},
                              {1.5, kHatClosed, 36}, {3.5, kHatClosed, 36}, {0, kKick, 30}};
  Drums(s, 0, head, brushes, 4, kDrumChannel, rng);
  Drums(s, head, end, swing, 4, kDrumChannel, rng);
  for (double at : {head, solo, last}) AddNote(s, at, 1, kDrumChannel, kCrash, 74);
  // The fills begin at 46, 78, 110 and so on up to 238, two beats ahead of each 32-beat section
  // boundary. The start at head + 30 and the step of 32 depend on sections of eight bars.
  for (double at = head + 30; at < end; at += 32) DrumFill(s, at, 2, kDrumChannel, rng, true);
  AddNote(s, end, 2, kDrumChannel, kCrash, 80);
  AddNote(s, end, 1, kDrumChannel, kKick, 70);
  return s;
}

// ---- Musette waltz in A minor: intro, A on accordion, A on violin, B in C major, A together, ending.
Score WaltzScore() {
  Rng rng(202);
  Score s;
  s.bpm = 176;
  s.tailSeconds = 3.0;
  s.parts = {{0, 21, 8, 98, 56, 46, 20}, {1, 40, 0, 92, 74, 58, 0}, {2, 32, 0, 108, 64, 20, 0},
             {3, 24, 0, 86, 42, 36, 0}, {4, 48, 0, 58, 80, 60, 0}, {kDrumChannel, 40, 128, 96, 64, 30, 0}};
  const std::string intro = "Am | E7 | Am | E7 |";
  const std::string a = "Am | Am | Dm | Dm | E7 | E7 | Am | A7 | Dm | Dm | Am | Am | E7 | E7 | Am | Am |";
  const std::string b = "C | C | G7 | G7 | G7 | G7 | C | C | F | F | C | Am | Dm | E7 | Am | E7 |";
  // In 3/4 the four intro bars take 12 beats and each 16-bar section 48, so the sections start at
  // 12, 60, 108 and 156 and end is 204. The two extra Am bars carry the harmony to 210 for the
  // held ending.
  Chart chart = ParseChart(intro + a + a + b + a + "Am | Am |", 3);
  const double bar = 3, aStart = 4 * bar, end = aStart + 64 * bar;

  // These motifs span two bars, 6 beats, so eight of them make one 48-beat section. A motif of
  // another length would need a different span in the Phrase calls.
  Motif w1 = {{0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {5, 1, -1}};
  Motif w2 = {{0, 2, 0}, {2, 1, -1}, {3, 1, -1}, {4, 1, -1}, {5, 1, 3}};
  Motif w3 = {{0, 1, 0}, {1, 1, -1}, {2, 1, -1}, {3, 3, -1}};
  Motif w4 = {{0, .5, 0}, {.5, .5, 1}, {1, 1, 1}, {2, 1, -1}, {3, 2, 2}, {5, 1, -1}};
  std::vector<const Motif*> aMotifs = {&w1, &w2, &w1, &w3, &w1, &w2, &w4, &w3};
  std::vector<int> aAnchors = {69, 76, 72, 71, 69, 76, 74, 69};
  Voice accordion{0, 62, 88, 84}, violin{1, 62, 91, 80};
  Phrase(s, chart, aStart, 6, aMotifs, aAnchors, accordion, rng);
  Phrase(s, chart, aStart + 48, 6, aMotifs, aAnchors, violin, rng);
  Phrase(s, chart, aStart + 96, 6, {&w4, &w2, &w1, &w3, &w4, &w2, &w1, &w3}, {72, 79, 74, 76, 72, 77, 74, 71},
         accordion, rng);
  Phrase(s, chart, aStart + 144, 6, aMotifs, aAnchors, accordion, rng);
  // The sums come to the same values as aAnchors (57 + 12 = 69, 64 + 12 = 76), so the violin
  // shares the accordion's motifs and anchors here. What sets it apart is its Voice, with lower
  // limits and a softer last value than in its own section.
  Phrase(s, chart, aStart + 144, 6, aMotifs, {57 + 12, 64 + 12, 60 + 12, 59 + 12, 57 + 12, 64 + 12, 62 + 12, 57 + 12},
         Voice{1, 50, 79, 62}, rng);
  AddNote(s, end, 6, 0, 69, 88);
  AddNote(s, end, 6, 1, 64, 70);

  WaltzBass(s, chart, 0, end, Voice{2, 33, 55, 90}, rng);
  AddNote(s, end, 5, 2, 45, 96);
  // The strokes leave beat 0 empty for the bass and put the chords on beats 1 and 2; the second
  // pattern splits beat 2 into two lighter strokes.
  std::vector<std::vector<Stroke>> oomPah = {{{1, 0.8, 1}, {2, 0.8, 0.9}}, {{1, 0.8, 1}, {2, 0.4, 0.85}, {2.5, 0.4, 0.7}}};
  Comp(s, chart, 0, end, oomPah, Voice{3, 55, 80, 66}, 62, false, rng);
  for (int k : {52, 57, 60, 64}) AddNote(s, end, 5, 3, k, 66);
  Pad(s, chart, aStart + 96, aStart + 144, Voice{4, 55, 80, 44}, 63, false);
  // This pad runs 6 beats past end, over the two closing Am bars, and so lies under the held final
  // notes. It is set a little softer than in the B section because accordion and violin play
  // together here.
  Pad(s, chart, aStart + 144, end + 6, Voice{4, 55, 80, 40}, 63, false);

  std::vector<Hit> waltz = {{0, kKick, 46}, {1, kSnare, 48}, {2, kSnare, 42}, {1, kHatClosed, 46}, {2, kHatClosed, 40}};
  Drums(s, aStart, end, waltz, 3, kDrumChannel, rng);
  // The fills start on the first beat of the last bar in each section: 57, 105, 153 and 201.
  for (double at = aStart + 45; at < end; at += 48) DrumFill(s, at, 1.5, kDrumChannel, rng, true);
  AddNote(s, end, 2, kDrumChannel, kCrash, 60);
  return s;
}

// ---- Shuffle blues in F: turnaround intro, guitar head, harmonica chorus, guitar head, ending.
Score BluesScore() {
  Rng rng(303);
  Score s;
  s.bpm = 104;
  s.swing = 0.16;
  s.tailSeconds = 3.0;
  s.parts = {{0, 26, 0, 102, 50, 40, 0}, {1, 16, 0, 64, 84, 40, 50}, {2, 33, 0, 110, 64, 14, 0},
             {3, 22, 0, 96, 76, 46, 0}, {4, 0, 0, 74, 40, 36, 0}, {kDrumChannel, 8, 128, 112, 64, 30, 0}};
  const std::string twelve = "F7 | Bb7 | F7 | F7 | Bb7 | Bb7 | F7 | D7 | Gm7 | C7 | F7 D7 | Gm7 C7 |";
  // The intro is 16 beats and each twelve-bar chorus 48, which gives 16, 64, 112 and 160 for the
  // marks below. Two more F7 bars support the ending.
  Chart chart = ParseChart("Gm7 | C7 | F7 D7 | Gm7 C7 |" + twelve + twelve + twelve + "F7 | F7 |", 4);
  const double c1 = 16, c2 = 64, c3 = 112, end = 160;

  // The riffs use the F minor-pentatonic blues scale, so a riff keeps its shape across the changes.
  Motif r1 = {{0, .5, 0}, {.5, .5, 1}, {1, .5, 1}, {1.5, 1, -1}, {2.5, .5, -1}, {3, 1, -1}, {4, 3, 0}};
  Motif r2 = {{0, 1, 0}, {1, .5, 2}, {1.5, .5, -1}, {2, 1, -1}, {3, .5, -1}, {3.5, .5, -1}, {4, 2, -1}, {6, 1, 1}, {7, 1, -1}};
  Motif h1 = {{0, .5, 0}, {.5, .5, 1}, {1, .5, 1}, {1.5, .5, 1}, {2, 1, -1}, {3, .5, -2}, {3.5, .5, 1}, {4, 2, -1}, {6, 2, -1}};
  Motif h2 = {{0.5, 1, 0}, {1.5, .5, -1}, {2, .5, -1}, {2.5, 1.5, -1}, {4, .5, 3}, {4.5, .5, -1}, {5, 2, -1}};
  // The 5 is the pitch class of F and the list holds semitones above it: F, Ab, Bb, B, C and Eb.
  // The 6 is the flattened fifth added to the plain minor pentatonic.
  Voice guitar{0, 60, 84, 88, 5, {0, 3, 5, 6, 7, 10}}, harp{3, 60, 86, 90, 5, {0, 3, 5, 6, 7, 10}};
  // The riffs start 16 beats apart but last at most 8, so about half of each four-bar line stays
  // open for the organ and the rhythm section to answer.
  auto head = [&](double at) {
    PlayMotif(s, chart, r1, at, 72, guitar, rng);
    PlayMotif(s, chart, r1, at + 16, 72, guitar, rng);
    PlayMotif(s, chart, r2, at + 32, 75, guitar, rng);
  };
  head(c1);
  Phrase(s, chart, c2, 8, {&h1, &h2, &h1, &h2, &h1, &h2}, {72, 77, 75, 72, 77, 72}, harp, rng);
  head(c3);
  AddNote(s, end, 4, 0, 77, 92);

  BoogieBass(s, chart, 0, end, Voice{2, 29, 55, 92}, rng);
  AddNote(s, end, 4, 2, 41, 100);
  Pad(s, chart, 0, end, Voice{1, 53, 76, 52}, 60, false);
  std::vector<std::vector<Stroke>> stabs = {{{0.5, 0.4, 0.8}, {1.5, 0.4, 0.9}, {3, 0.5, 0.85}},
                                            {{1, 0.5, 0.9}, {2.5, 0.5, 0.8}},
                                            {{1.5, 0.4, 0.85}, {3.5, 0.4, 0.8}}};
  // The piano stabs are confined to the harmonica chorus; the guitar choruses stay thinner, and
  // the piano returns just for the final chord.
  Comp(s, chart, c2, c3, stabs, Voice{4, 55, 82, 70}, 63, false, rng);
  for (int k : {51, 57, 60, 63, 65}) AddNote(s, end, 4, 4, k, 74);

  std::vector<Hit> shuffle = {{0, kKick, 82}, {2, kKick, 76}, {2.5, kKick, 50, 0.3}, {1, kSnare, 84}, {3, kSnare, 88},
                              {0, kHatClosed, 84}, {0.5, kHatClosed, 62}, {1, kHatClosed, 80}, {1.5, kHatClosed, 62},
                              {2, kHatClosed, 84}, {2.5, kHatClosed, 62}, {3, kHatClosed, 80}, {3.5, kHatClosed, 64},
                              {3.5, kHatOpen, 56, 0.25}};
  Drums(s, 0, end, shuffle, 4, kDrumChannel, rng);
  for (double at : {c1, c2, c3}) AddNote(s, at, 1, kDrumChannel, kCrash, 78);
  // Each fill takes the two beats before a chorus or the ending: 62, 110 and 158. The first chorus
  // is entered without one.
  for (double at : {c2 - 2, c3 - 2, end - 2}) DrumFill(s, at, 2, kDrumChannel, rng, false);
  AddNote(s, end, 2, kDrumChannel, kCrash, 84);
  AddNote(s, end, 1, kDrumChannel, kKick, 86);
  return s;
}

// ---- Bossa in D: intro vamp, AABA head on flute over nylon guitar and electric piano, ending.
Score LoungeScore() {
  Rng rng(404);
  Score s;
  s.bpm = 132;
  s.tailSeconds = 3.0;
  s.parts = {{0, 73, 0, 96, 72, 56, 0}, {1, 4, 0, 70, 52, 44, 40}, {2, 32, 0, 108, 64, 18, 0},
             {3, 24, 0, 88, 40, 34, 0}, {4, 11, 0, 80, 84, 50, 0}, {kDrumChannel, 8, 128, 104, 64, 28, 0}};
  const std::string a1 = "Dmaj7 | Dmaj7 | Em7 | A7 | F#m7 | B7 | Em7 | A7 |";
  const std::string a2 = "Dmaj7 | Dmaj7 | Em7 | A7 | F#m7 | B7 | Em7 A7 | Dmaj7 |";
  const std::string b = "Gmaj7 | Gm6 | F#m7 | Bm7 | Em7 | A7 | Em7 | A7 |";
  // The intro's 16 beats and the 32-bar form's 128 put end at 144, with two Dmaj7 bars after it
  // for the ending.
  Chart chart = ParseChart("Em7 | A7 | Em7 | A7 |" + a1 + a2 + b + a2 + "Dmaj7 | Dmaj7 |", 4);
  const double head = 16, end = head + 128;

  Motif l1 = {{0, 1.5, 0}, {1.5, 1, 1}, {2.5, 1.5, 1}, {4, 1, -1}, {5, .5, -1}, {5.5, 2.5, -1}};
  Motif l2 = {{0, .5, 0}, {.5, 1, 1}, {1.5, 1, 1}, {2.5, .5, -1}, {3, 1, -1}, {4, 3.5, 2}};
  Motif l3 = {{0, 1, 0}, {1, 1, -1}, {2, 1.5, -1}, {3.5, 4, -1}};
  Motif l4 = {{0, 3, 0}, {3, .5, -1}, {3.5, .5, -1}, {4, 1.5, 1}, {5.5, 2.5, 2}};
  Voice flute{0, 64, 90, 82};
  Phrase(s, chart, head, 8, {&l1, &l2, &l1, &l3}, {74, 73, 76, 74}, flute, rng);
  Phrase(s, chart, head + 32, 8, {&l1, &l2, &l4, &l3}, {74, 73, 76, 69}, flute, rng);
  // The bridge moves to channel 4, the vibraphone, so the flute rests for 32 beats and returns
  // fresh for the last A.
  Phrase(s, chart, head + 64, 8, {&l4, &l2, &l1, &l3}, {71, 74, 73, 76}, Voice{4, 64, 88, 80}, rng);
  Phrase(s, chart, head + 96, 8, {&l1, &l2, &l4, &l3}, {74, 73, 76, 69}, flute, rng);
  AddNote(s, end, 6, 0, 78, 80);

  BossaBass(s, chart, 0, end, Voice{2, 33, 55, 88}, rng);
  AddNote(s, end, 5, 2, 38, 92);
  std::vector<std::vector<Stroke>> bossa = {{{0, 0.5, 1}, {1.5, 0.5, 0.8}, {2.5, 0.5, 0.9}},
                                            {{0.5, 0.5, 0.85}, {2, 0.5, 0.9}, {3, 0.5, 0.8}}};
  Comp(s, chart, 0, end, bossa, Voice{3, 52, 76, 70}, 60, true, rng);
  Pad(s, chart, 0, end, Voice{1, 55, 80, 46}, 64, true);
  // The guitar chord is rolled from key 50 upward; key 69 comes 0.03 * 19 / 3 = 0.19 beats late,
  // about 86 ms at 132 bpm. The electric piano chord below is struck at once.
  for (int k : {50, 57, 61, 64, 66, 69}) AddNote(s, end + 0.03 * (k - 50) / 3.0, 5, 3, k, 64);
  for (int k : {57, 61, 64, 66}) AddNote(s, end, 5, 1, k, 50);

  // The pattern is two bars long, so Drums gets 8 as its length instead of 4. The stick plays
  // three strokes in the first bar and two in the second, while the kick figure repeats every bar.
  std::vector<Hit> clave = {{0, kStick, 62}, {1.5, kStick, 56}, {3, kStick, 60}, {5, kStick, 58}, {6.5, kStick, 56},
                            {0, kKick, 56}, {1.5, kKick, 36}, {2, kKick, 52}, {3.5, kKick, 36},
                            {4, kKick, 56}, {5.5, kKick, 36}, {6, kKick, 52}, {7.5, kKick, 36}};
  std::vector<Hit> shaker;
  // Even i falls on a beat and is loud, odd i falls between beats and is soft: i = 2 gives beat 1
  // at 72, i = 3 gives beat 1.5 at 52. The next loop adds closed hats at the odd half-beats, 0.5
  // to 7.5.
  for (int i = 0; i < 16; ++i) shaker.push_back({0.5 * i, kShaker, i % 2 ? 52 : 72});
  for (int i = 0; i < 8; ++i) shaker.push_back({0.5 * (2 * i + 1), kHatClosed, 44, 0.6});
  Drums(s, 0, end, clave, 8, kDrumChannel, rng);
  Drums(s, 0, end, shaker, 8, kDrumChannel, rng);
  AddNote(s, head, 1, kDrumChannel, kCabasa, 50);
  AddNote(s, end, 2, kDrumChannel, kRideBell, 50);
  return s;
}

// The composer is passed as a function so that the score is built just when its generator runs.
// The 2 asks for stereo, and FinishTrack must come before writing because it alone adds the
// lead-in and the padding to whole halves.
void Make(const std::string& root, const char* path, Score (*compose)()) {
  Pcm p = RenderScore(compose(), 2);
  FinishTrack(p);
  WriteSound(root, path, p);
}

void MakeJazz(const std::string& root) { Make(root, "sounds/themes/jazz.vag", JazzScore); }
void MakeWaltz(const std::string& root) { Make(root, "sounds/themes/waltz.vag", WaltzScore); }
void MakeBlues(const std::string& root) { Make(root, "sounds/themes/blues.vag", BluesScore); }
void MakeLounge(const std::string& root) { Make(root, "sounds/themes/lounge.wav", LoungeScore); }

// Nothing refers to these objects by name; they exist for their constructors, which run during
// static initialisation and hand over each track's name and function.
GeneratorRegistrar regJazz("music-jazz", 0, MakeJazz);
GeneratorRegistrar regWaltz("music-waltz", 0, MakeWaltz);
GeneratorRegistrar regBlues("music-blues", 0, MakeBlues);
GeneratorRegistrar regLounge("music-lounge", 0, MakeLounge);

}  // namespace
