// Sound measurements for the content tools and their tests: WAV parsing, levels, edges and loop joins.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Decoded 16-bit sound: one vector per channel, all of equal length.
struct PcmSound {
  int rate = 0;
  std::vector<std::vector<int16_t>> ch;
  size_t Frames() const { return ch.empty() ? 0 : ch[0].size(); }
};

// Parses a 16-bit PCM WAV file image (RIFF chunks in any order, 1 or 2 channels, 1000 to
// 192000 Hz). Returns false with a reason in *err for anything else; never reads outside `bytes`.
bool ParseWav16(const std::vector<uint8_t>& bytes, PcmSound* out, std::string* err);
// True when the image has the one layout the program's import reads: a 16-byte format chunk at
// offset 12 and the data chunk right after it.
bool IsCanonicalWav(const std::vector<uint8_t>& bytes);
// The canonical WAV image (44-byte header, interleaved samples) of a sound.
std::vector<uint8_t> MakeWavImage(const PcmSound& s);

struct SoundLevels {
  double seconds = 0;
  double peakDb = -200;       // largest sample magnitude, dBFS
  double rmsDb = -200;        // RMS over the whole sound, dBFS
  double loudRmsDb = -200;    // RMS over 50 ms windows within 40 dB of the loudest (ignores silence)
  int firstSample = 0;        // largest magnitude over the channels at the first frame
  int lastSample = 0;         // likewise at the last frame
  double headRmsDb = -200;    // RMS of the first 50 ms
  double tailRmsDb = -200;    // RMS of the last 50 ms
  // Level change across the loop point: RMS of the 0.5 s before the end against the 0.5 s after the
  // start, both leaving out the 30 ms next to the join (where the edge fades sit).
  double joinLevelDiffDb = 0;
};

// Measures a sound; an empty sound gives the defaults.
SoundLevels MeasureSound(const PcmSound& s);
