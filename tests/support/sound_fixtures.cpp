// Test fixtures for sound: KVAG and WAV file images built by code, and a sine generator.
#include "support/sound_fixtures.h"

#include <cmath>

#include "sound/kvag.h"

namespace {
// Builds sound files in memory as byte strings. Multi-byte fields and PCM samples pass through the
// two Put helpers, which shift values out low byte first, so the images are little-endian on every
// host. Sizes and fields are not checked against each other, which lets a test build a header that
// disagrees with its data.
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v));
  s.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::string KvagImage(const std::vector<uint8_t>& data, uint32_t rate, int stereo, int64_t claimedLength) {
  std::string s = "KVAG";
  // Only the header takes the claim; the data keeps its real size. A claim of 0 is written as 0.
  Put32(s, static_cast<uint32_t>(claimedLength < 0 ? static_cast<int64_t>(data.size()) : claimedLength));
  Put32(s, rate);
  Put16(s, static_cast<uint16_t>(stereo));
  s.append(data.begin(), data.end());
  return s;
}

std::string PcmBytes(const std::vector<int16_t>& samples) {
  std::string s;
  for (int16_t v : samples) Put16(s, static_cast<uint16_t>(v));
  return s;
}

std::string WavImageCustom(int channels, uint32_t rate, int bits, const std::string& dataBytes,
                           const std::string& beforeFormat, const std::string& beforeData, int64_t dataLength) {
  std::string body = "WAVE" + beforeFormat + "fmt ";
  Put32(body, 16);
  Put16(body, 1);
  Put16(body, static_cast<uint16_t>(channels));
  Put32(body, rate);
  // Bytes per second: 22050 Hz, 2 channels and 16 bits give 88200, and the block size below is 4.
  Put32(body, rate * channels * bits / 8);
  Put16(body, static_cast<uint16_t>(channels * bits / 8));
  Put16(body, static_cast<uint16_t>(bits));
  // Inserted as is, so beforeData must bring its own chunk headers.
  body += beforeData + "data";
  Put32(body, static_cast<uint32_t>(dataLength < 0 ? static_cast<int64_t>(dataBytes.size()) : dataLength));
  body += dataBytes;
  std::string s = "RIFF";
  // Counts from "WAVE" on, 8 less than the file: 36 plus the data bytes without extra chunks.
  Put32(s, static_cast<uint32_t>(body.size()));
  return s + body;
}

std::string WavImage(int channels, uint32_t rate, const std::vector<int16_t>& samples) {
  return WavImageCustom(channels, rate, 16, PcmBytes(samples));
}

std::vector<int16_t> Sine(int count, double hz, uint32_t rate, double amplitude) {
  std::vector<int16_t> v(count);
  for (int k = 0; k < count; ++k)
    v[k] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * k / rate)));
  return v;
}

std::vector<uint8_t> EncodeMono(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out(samples.size() / 2);
  AdpcmState st{0, 0};
  EncodeAdpcm(samples.data(), out.data(), static_cast<int>(samples.size()), &st);
  return out;
}

std::vector<int16_t> DecodeMono(const std::vector<uint8_t>& data) {
  std::vector<int16_t> out(data.size() * 2);
  // A fresh state per call, so data must be decoded whole, not in pieces.
  AdpcmState st{0, 0};
  DecodeAdpcmMono(data.data(), out.data(), static_cast<int>(out.size()), &st);
  return out;
}
