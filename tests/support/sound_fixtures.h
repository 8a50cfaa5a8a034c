// Test fixtures for sound: KVAG and WAV file images built by code, and a sine generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A KVAG file image: header with `claimedLength` (or the data size when negative), rate, stereo flag.
std::string KvagImage(const std::vector<uint8_t>& data, uint32_t rate, int stereo, int64_t claimedLength = -1);
// A canonical 44-byte-header PCM WAV image of interleaved samples (bits 16) or raw bytes.
std::string WavImage(int channels, uint32_t rate, const std::vector<int16_t>& samples);
// A WAV image with chosen format fields, data bytes and optional chunks before "fmt " and
// between "fmt " and "data"; dataLength < 0 means the real length.
std::string WavImageCustom(int channels, uint32_t rate, int bits, const std::string& dataBytes,
                           const std::string& beforeFormat = "", const std::string& beforeData = "",
                           int64_t dataLength = -1);
// `count` samples of a sine of `hz` at `rate` with peak `amplitude`.
std::vector<int16_t> Sine(int count, double hz, uint32_t rate, double amplitude);
// Mono ADPCM of samples from state (0, 0).
std::vector<uint8_t> EncodeMono(const std::vector<int16_t>& samples);
// Decodes 2 x data.size() mono samples from state (0, 0).
std::vector<int16_t> DecodeMono(const std::vector<uint8_t>& data);
// The bytes of a 16-bit little-endian sample vector.
std::string PcmBytes(const std::vector<int16_t>& samples);
