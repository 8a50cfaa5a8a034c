// Sound measurements: a bounds-checked RIFF/WAVE reader, the canonical WAV layout, levels and loop joins.
#include "sound_measure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Reads 16-bit WAV bytes into per-channel samples, writes samples back in one fixed layout, and
// measures their levels. ParseWav16 walks the chunks until it meets the data chunk, MakeWavImage
// goes the other way, and MeasureSound gets its window, edge and join levels from RmsOf. Levels
// are decibels relative to 32768, with -200 standing for silence or an empty range. Le32 and Le16
// do no bounds check, so callers must establish the size first; Tag does its own.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* t) {
  return at + 4 <= b.size() && b[at] == t[0] && b[at + 1] == t[1] && b[at + 2] == t[2] && b[at + 3] == t[3];
}
double Db(double v) { return v > 0 ? 20.0 * std::log10(v) : -200.0; }

// Pools the squares of all channels before taking the mean, so a stereo sound with one silent
// channel reads about 3 dB below its other channel. Channels must have equal lengths, as the range
// is clipped to the first one.
double RmsOf(const PcmSound& s, size_t begin, size_t end) {
  end = std::min(end, s.Frames());
  if (begin >= end) return -200;
  double sum = 0;
  for (auto& c : s.ch)
    for (size_t i = begin; i < end; ++i) sum += double(c[i]) * c[i];
  return Db(std::sqrt(sum / double((end - begin) * s.ch.size())) / 32768.0);
}
}  // namespace

bool ParseWav16(const std::vector<uint8_t>& b, PcmSound* out, std::string* err) {
  if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) { *err = "not a RIFF/WAVE file"; return false; }
  int channels = 0, bits = 0, format = 0;
  uint32_t rate = 0;
  bool haveFmt = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t len = Le32(b, at + 4);
    size_t body = at + 8;
    size_t avail = b.size() - body;
    if (Tag(b, at, "fmt ")) {
      if (len < 16 || avail < 16) { *err = "format chunk too short"; return false; }
      format = int(Le16(b, body));
      channels = int(Le16(b, body + 2));
      rate = Le32(b, body + 4);
      bits = int(Le16(b, body + 14));
      haveFmt = true;
    } else if (Tag(b, at, "data")) {
      // The channel count and sample width from the format chunk decide how the data bytes are
      // split, so that chunk has to come first.
      if (!haveFmt) { *err = "data chunk before the format chunk"; return false; }
      if (format != 1 && format != 0xFFFE) { *err = "not PCM (format tag " + std::to_string(format) + ")"; return false; }
      if (bits != 16) { *err = "only 16-bit samples are accepted (file has " + std::to_string(bits) + ")"; return false; }
      if (channels != 1 && channels != 2) { *err = "only mono or stereo is accepted (" + std::to_string(channels) + " channels)"; return false; }
      if (rate < 1000 || rate > 192000) { *err = "bad sample rate " + std::to_string(rate); return false; }
      // A stated length beyond the end of the file is cut to the bytes present, and a partial
      // frame is dropped: 10 bytes of stereo give 2 frames.
      size_t bytes = std::min<size_t>(len, avail);
      size_t frames = bytes / size_t(2 * channels);
      out->rate = int(rate);
      out->ch.assign(size_t(channels), std::vector<int16_t>(frames));
      for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
          out->ch[size_t(c)][i] = int16_t(Le16(b, body + (i * size_t(channels) + size_t(c)) * 2));
      return true;
    }
    if (len > avail) break;
    // Chunks are padded to an even length, so one of 5 bytes moves the walk on by 8 + 5 + 1 = 14.
    at = body + len + (len & 1);
  }
  *err = haveFmt ? "no data chunk" : "no format chunk";
  return false;
}

bool IsCanonicalWav(const std::vector<uint8_t>& b) {
  // A 16-byte format chunk at 12 puts the next tag at 12 + 8 + 16 = 36, and the samples at 44.
  return b.size() >= 44 && Tag(b, 0, "RIFF") && Tag(b, 8, "WAVE") && Tag(b, 12, "fmt ") && Le32(b, 16) == 16 &&
         Tag(b, 36, "data");
}

std::vector<uint8_t> MakeWavImage(const PcmSound& s) {
  uint32_t channels = uint32_t(s.ch.size()), frames = uint32_t(s.Frames());
  uint32_t data = frames * channels * 2;
  std::vector<uint8_t> out(44 + size_t(data));
  auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i)); };
  auto put16 = [&](size_t at, uint32_t v) { out[at] = uint8_t(v); out[at + 1] = uint8_t(v >> 8); };
  auto tag = [&](size_t at, const char* t) { for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(t[i]); };
  // The RIFF length leaves out its own tag and length field, hence 36 + data for a file of 44 +
  // data bytes.
  tag(0, "RIFF"); put32(4, 36 + data); tag(8, "WAVE"); tag(12, "fmt ");
  put32(16, 16); put16(20, 1); put16(22, channels); put32(24, uint32_t(s.rate));
  put32(28, uint32_t(s.rate) * channels * 2); put16(32, channels * 2); put16(34, 16);
  tag(36, "data"); put32(40, data);
  size_t at = 44;
  for (uint32_t i = 0; i < frames; ++i)
    for (uint32_t c = 0; c < channels; ++c, at += 2) put16(at, uint16_t(s.ch[c][i]));
  return out;
}

SoundLevels MeasureSound(const PcmSound& s) {
  SoundLevels l;
  size_t n = s.Frames();
  // Returning here also keeps the front, back and max_element calls below away from empty vectors.
  if (n == 0 || s.rate <= 0) return l;
  l.seconds = double(n) / s.rate;
  int peak = 0;
  // Samples are widened to int before abs, because 32768 does not fit in int16_t; a sample of
  // -32768 gives a peak of 0 dB.
  for (auto& c : s.ch)
    for (int16_t v : c) peak = std::max(peak, std::abs(int(v)));
  l.peakDb = Db(peak / 32768.0);
  l.rmsDb = RmsOf(s, 0, n);
  // The minimum of one frame keeps the window loop advancing at rates below 20.
  size_t win = std::max<size_t>(1, size_t(s.rate) / 20);
  std::vector<double> w;
  for (size_t i = 0; i < n; i += win) w.push_back(RmsOf(s, i, std::min(n, i + win)));
  double loud = *std::max_element(w.begin(), w.end()), sum = 0;
  int count = 0;
  // Averages power, not decibels: windows at 0 and -10 dB give a mean of 0.55, about -2.6 dB. The
  // loudest window passes its own test, even in pure silence.
  for (double v : w)
    if (v > loud - 40) { sum += std::pow(10.0, v / 10.0); ++count; }
  l.loudRmsDb = count ? 10.0 * std::log10(sum / count) : -200;
  for (auto& c : s.ch) {
    l.firstSample = std::max(l.firstSample, std::abs(int(c.front())));
    l.lastSample = std::max(l.lastSample, std::abs(int(c.back())));
  }
  l.headRmsDb = RmsOf(s, 0, win);
  l.tailRmsDb = RmsOf(s, n > win ? n - win : 0, n);
  size_t half = size_t(s.rate) / 2, skip = size_t(s.rate) * 3 / 100;
  // Measured only when both spans fit without overlap, otherwise the difference stays 0. At 44100
  // Hz half is 22050 and skip 1323, so more than 46746 frames are needed. A positive result means
  // the end is louder than the start.
  if (n > 2 * (half + skip)) l.joinLevelDiffDb = RmsOf(s, n - skip - half, n - skip) - RmsOf(s, skip, skip + half);
  return l;
}
