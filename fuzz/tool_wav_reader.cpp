// Fuzz target: the content tools' RIFF/WAVE reader and the sound measurements on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The reader lives in the tools' shared library, which fuzz targets do not link: build it in.
#include "../tools/common/sound_measure.cpp"

namespace {
void WriteSeed(const std::string& dir, const char* name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(dir + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
}  // namespace

// With TAVRO_FUZZ_SEEDS set, writes a few seed files there (made by code) and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = std::getenv("TAVRO_FUZZ_SEEDS");
  if (!dir || !*dir) return 0;
  std::filesystem::create_directories(dir);
  PcmSound mono, stereo;
  mono.rate = 22050;
  mono.ch.assign(1, std::vector<int16_t>(64));
  stereo.rate = 11025;
  stereo.ch.assign(2, std::vector<int16_t>(32));
  for (int i = 0; i < 64; ++i) mono.ch[0][size_t(i)] = int16_t(i * 900 - 28000);
  for (int i = 0; i < 32; ++i) stereo.ch[i % 2][size_t(i)] = int16_t(i * 1500);
  std::vector<uint8_t> plain = MakeWavImage(mono), two = MakeWavImage(stereo);
  WriteSeed(dir, "mono.wav", plain);
  // A LIST chunk between the format and the data chunk.
  std::vector<uint8_t> listed(two.begin(), two.begin() + 36);
  for (char ch : std::string("LIST\x06\0\0\0abcdef", 14)) listed.push_back(uint8_t(ch));
  listed.insert(listed.end(), two.begin() + 36, two.end());
  WriteSeed(dir, "listed.wav", listed);
  std::vector<uint8_t> eight = plain;
  eight[34] = 8;
  WriteSeed(dir, "eight_bit.wav", eight);
  std::exit(0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  PcmSound s;
  std::string err;
  bool canonical = IsCanonicalWav(bytes);
  if (ParseWav16(bytes, &s, &err)) {
    if (s.ch.empty() || s.ch.size() > 2 || s.rate <= 0) __builtin_trap();
    for (auto& c : s.ch)
      if (c.size() != s.Frames()) __builtin_trap();
    MeasureSound(s);
    // A parsed sound written back in the canonical layout parses to the same samples.
    std::vector<uint8_t> again = MakeWavImage(s);
    PcmSound t;
    if (!IsCanonicalWav(again) || !ParseWav16(again, &t, &err) || t.ch != s.ch || t.rate != s.rate) __builtin_trap();
  } else if (err.empty()) {
    __builtin_trap();
  }
  (void)canonical;
  return 0;
}
