// The canonical 44-byte header of a 16-bit PCM WAV file (format chunk of 16 bytes, data chunk right after).
#pragma once
#include <cstdint>

constexpr int kWavHeaderSize = 44;

// Fills `out` with the header of a 16-bit PCM WAV holding `dataBytes` bytes of samples.
inline void MakeWavHeader(uint8_t out[kWavHeaderSize], uint32_t rate, int channels, uint32_t dataBytes) {
  auto put32 = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
  };
  auto put16 = [&](int at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
  };
  const char* tags[4] = {"RIFF", "WAVE", "fmt ", "data"};
  const int tagAt[4] = {0, 8, 12, 36};
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 4; ++i) out[tagAt[t] + i] = uint8_t(tags[t][i]);
  put32(4, 36 + dataBytes);
  put32(16, 16);
  put16(20, 1);
  put16(22, uint32_t(channels));
  put32(24, rate);
  put32(28, rate * uint32_t(channels) * 2);
  put16(32, uint32_t(channels) * 2);
  put16(34, 16);
  put32(40, dataBytes);
}
