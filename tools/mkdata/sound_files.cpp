// tavro-mkdata: KVAG and WAV writers for the generated sounds.
#include "sound_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "../common/wav_header.h"
#include "sound/kvag.h"

// Turns a finished Pcm into file bytes and writes them out. WriteSound chooses the format by
// extension: EncodeKvag codes each channel separately and then joins them, while the WAV branch
// interleaves 16-bit samples. Both paths get their integers from ToInt16, which rounds before it
// clamps, so 1.0 gives 32767, -1.0 gives -32767 and 1.2 is held at 32767.
std::vector<int16_t> ToInt16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    double v = std::lround(double(samples[i]) * 32767.0);
    out[i] = int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
  }
  return out;
}

std::vector<uint8_t> EncodeKvag(const Pcm& p) {
  int channels = int(p.ch.size());
  int frames = int(p.Frames());
  std::vector<std::vector<uint8_t>> coded(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) {
    auto pcm = ToInt16(p.ch[size_t(c)]);
    // Two codes share a byte, and the extra byte leaves room for an odd last frame. The count
    // returned by EncodeAdpcm then trims the buffer.
    coded[size_t(c)].resize(size_t(frames / 2 + 1));
    // Each channel starts from its own zeroed state, so neither one's prediction affects the
    // other.
    AdpcmState state{0, 0};
    int n = EncodeAdpcm(pcm.data(), coded[size_t(c)].data(), frames, &state);
    coded[size_t(c)].resize(size_t(n));
  }
  std::vector<uint8_t> data;
  if (channels == 1) {
    data = coded[0];
  } else {
    // One byte per frame: the second channel's code in the high nibble, the first's in the low.
    const auto& first = coded[0];
    // This branch needs a second channel coded to as many bytes as the first, because the loop
    // below indexes both by the first's size.
    const auto& second = coded[1];
    data.reserve(first.size() * 2);
    for (size_t j = 0; j < first.size(); ++j) {
      // Bytes 0xAB (first) and 0xCD (second) become 0xCA, then 0xDB.
      data.push_back(uint8_t((second[j] & 0xF0) | (first[j] >> 4)));
      data.push_back(uint8_t(((second[j] & 0x0F) << 4) | (first[j] & 0x0F)));
    }
  }
  std::vector<uint8_t> out(kKvagHeaderSize + data.size());
  auto put32 = [&](int at, uint32_t v) {
    // Lowest byte first: 22050 is 0x5622 and is stored as 22 56 00 00 in hex.
    for (int i = 0; i < 4; ++i) out[size_t(at + i)] = uint8_t(v >> (8 * i));
  };
  out[0] = 'K'; out[1] = 'V'; out[2] = 'A'; out[3] = 'G';
  put32(4, uint32_t(data.size()));
  put32(8, uint32_t(p.rate));
  out[12] = uint8_t(channels - 1);
  out[13] = 0;
  for (size_t i = 0; i < data.size(); ++i) out[kKvagHeaderSize + i] = data[i];
  return out;
}

void WriteSound(const std::string& root, const std::string& path, const Pcm& p) {
  std::filesystem::path file = std::filesystem::path(root) / path;
  std::error_code ec;
  // With ec passed, a failure here does not throw; it surfaces when the file cannot be opened
  // below.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::vector<uint8_t> bytes;
  if (file.extension() == ".vag") {
    bytes = EncodeKvag(p);
  } else {
    int channels = int(p.ch.size());
    size_t frames = p.Frames();
    std::vector<std::vector<int16_t>> pcm;
    for (auto& c : p.ch) pcm.push_back(ToInt16(c));
    bytes.resize(kWavHeaderSize + frames * size_t(channels) * 2);
    MakeWavHeader(bytes.data(), uint32_t(p.rate), channels, uint32_t(frames * size_t(channels) * 2));
    size_t at = kWavHeaderSize;
    for (size_t i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c) {
        // Going through unsigned makes the byte split plain: -2 becomes 0xFFFE, written as FE then
        // FF.
        uint16_t v = uint16_t(pcm[size_t(c)][i]);
        bytes[at++] = uint8_t(v);
        bytes[at++] = uint8_t(v >> 8);
      }
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this test covers it as well as a
  // failed write.
  if (!out) {
    std::fprintf(stderr, "tavro-mkdata: cannot write %s\n", file.string().c_str());
    std::exit(1);
  }
}
