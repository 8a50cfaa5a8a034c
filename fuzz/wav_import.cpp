// Fuzz target: any bytes as a WAV file for the KVAG import; the result is loaded and decoded.
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/kvag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x100000) return 0;
  const uint32_t n = static_cast<uint32_t>(size);
  const uint32_t capacity = KvagSizeForWav(data, n);
  if (capacity == 0) return 0;
  std::vector<uint8_t> out(capacity);
  const uint32_t length = ConvertWavImage(data, n, out.data(), capacity);
  if (length < static_cast<uint32_t>(kKvagHeaderSize) || length > capacity) __builtin_trap();
  if (std::memcmp(out.data(), "KVAG", 4) != 0) __builtin_trap();
  // The written data never exceeds what the header claims.
  const KvagHeader h = ReadKvagHeader(out.data());
  const uint32_t written = length - kKvagHeaderSize;
  if (written > h.dataLength) __builtin_trap();
  std::vector<int16_t> a(2 * static_cast<size_t>(written) + 1), b(written + 1);
  AdpcmState s1{0, 0}, s2{0, 0};
  if (h.stereo)
    DecodeAdpcmStereo(out.data() + kKvagHeaderSize, a.data(), b.data(), static_cast<int>(written), &s1, &s2);
  else
    DecodeAdpcmMono(out.data() + kKvagHeaderSize, a.data(), static_cast<int>(2 * written), &s1);
  return 0;
}
