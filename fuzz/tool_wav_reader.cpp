// Fuzz target: the content tools' RIFF/WAVE reader and the sound measurements on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The reader lives in the tools' shared library, which fuzz targets do not link: build it in.
#include "../tools/common/sound_measure.cpp"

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
