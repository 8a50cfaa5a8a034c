// KVAG sound files: loading into a SoundBlock, IMA ADPCM decoding and encoding, WAV import.
#include "sound/kvag.h"

#include <cstring>

#include "shell/blocks.h"
#include "shell/data_files.h"
#include "sound/channels.h"

// Turns sound files into single memory blocks, a 14-byte header followed by 4-bit ADPCM codes, and
// expands those codes back into 16-bit samples. Loading reads such a file, or puts a header before
// headerless data, and sets the length field to no more than was read. WAV import goes the other
// way: ParseWav finds the format and the samples, ConvertWavImage encodes them, and the file
// functions add reading and writing. The encoder and the decoders share the two tables below and
// must round alike, because each code is a change from the sample before it.
const int kAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Steps grow by roughly a tenth per entry. The table above lowers the index by one for magnitudes
// 0..3 and raises it by 2, 4, 6 or 8 for 4..7; bit 3 of a code is the sign, so its two halves are
// equal.
const int kAdpcmStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

namespace {

// Largest sound file accepted: keeps size + 16 and the decoded buffer sizes inside 32 bits.

// Per (step index, code): the signed predictor change and the next step index. Built once from
// the two standard tables, so the decoder's inner loop is two lookups and a clamp.
struct DecodeTables {
  // Needs more than 16 bits: the largest step with code 7 gives 4095 + 32767 + 16383 + 8191 =
  // 61436.
  int32_t delta[89][16];
  uint8_t next[89][16];
  DecodeTables() {
    for (int i = 0; i < 89; ++i) {
      const int s = kAdpcmStepTable[i];
      for (int c = 0; c < 16; ++c) {
        // Each shift truncates on its own, exactly as in EncodeSample. Step 7 with code 3 gives 0
        // + 3 + 1 = 4, while a single (2 * 3 + 1) * 7 / 8 would give 6 and let decoder and encoder
        // drift apart.
        int d = s >> 3;
        if (c & 4) d += s;
        if (c & 2) d += s >> 1;
        if (c & 1) d += s >> 2;
        delta[i][c] = (c & 8) ? -d : d;
        int n = i + kAdpcmIndexTable[c];
        next[i][c] = static_cast<uint8_t>(n < 0 ? 0 : (n > 88 ? 88 : n));
      }
    }
  }
};
// Filled by its constructor during static initialisation; the two source tables are constants and
// are ready by then.
const DecodeTables kDecode;

inline int ClampIndex(int i) { return i < 0 ? 0 : (i > 88 ? 88 : i); }

// Advances predictor p and index i by one code and returns the new sample. Nothing is checked
// here: code must be 0..15 and i 0..88. The table keeps i in range afterwards, so only p needs the
// clamp.
inline int DecodeCode(int code, int& p, int& i) {
  p += kDecode.delta[i][code];
  if (p > 32767) p = 32767;
  if (p < -32768) p = -32768;
  i = kDecode.next[i][code];
  return p;
}

// Picks the code by successive subtraction of the step, its half and its quarter, while v collects
// the change the decoder will make. From p = 0, i = 0 (step 7), x = 10 takes 7 and then 3: code 6,
// v = 10, next index 6.
inline int EncodeSample(int x, int& p, int& i) {
  const int s = kAdpcmStepTable[i];
  int diff = x - p;
  int sign = 0;
  if (diff < 0) {
    sign = 8;
    diff = -diff;
  }
  int code = 0;
  int v = s >> 3;
  if (diff >= s) {
    code = 4;
    diff -= s;
    v += s;
  }
  if (diff >= (s >> 1)) {
    code |= 2;
    diff -= s >> 1;
    v += s >> 1;
  }
  if (diff >= (s >> 2)) {
    code |= 1;
    v += s >> 2;
  }
  // The predictor moves by the decoded change v, not to x itself, so the quantising error of this
  // sample is seen and made up for by the next one.
  p = sign ? p - v : p + v;
  if (p > 32767) p = 32767;
  if (p < -32768) p = -32768;
  i = ClampIndex(i + kAdpcmIndexTable[code | sign]);
  return code | sign;
}

// The casts come before the shifts because a byte promotes to signed int, where a top byte of 128
// or more shifted by 24 would not fit.
inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void PutLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// What the import needs of a WAV file, found by walking its RIFF chunks.
struct WavInfo {
  uint32_t rate;
  int channels;
  uint32_t dataOffset;
  uint32_t dataLength;  // clamped to the bytes present
};

// 1 when wav is a RIFF/WAVE image of 16-bit PCM, mono or stereo, with a data chunk.
int ParseWav(const uint8_t* wav, uint32_t size, WavInfo* info) {
  // The size test must come first; it keeps both compares inside the image.
  if (size < 12 || std::memcmp(wav, "RIFF", 4) != 0 || std::memcmp(wav + 8, "WAVE", 4) != 0) return 0;
  int haveFormat = 0, haveData = 0, formatOk = 0;
  // 64 bits wide, so that a chunk length near 4 GiB moves pos past the end and stops the loop
  // instead of wrapping round to an earlier chunk.
  uint64_t pos = 12;
  while (pos + 8 <= size && !(haveFormat && haveData)) {
    const uint8_t* chunk = wav + pos;
    const uint32_t length = Le32(chunk + 4);
    const uint64_t body = pos + 8;
    const uint64_t avail = size - body;
    if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
      // Set even when the chunk turns out too short or unsuitable: the first "fmt " chunk decides,
      // and formatOk then stays 0.
      haveFormat = 1;
      if (length >= 16 && avail >= 16) {
        const uint8_t* f = wav + body;
        int tag = Le16(f);
        if (tag == 0xFFFE && length >= 26 && avail >= 26) tag = Le16(f + 24);  // extensible: sub-format
        info->channels = Le16(f + 2);
        info->rate = Le32(f + 4);
        const int bits = Le16(f + 14);
        formatOk = tag == 1 && bits == 16 && (info->channels == 1 || info->channels == 2);
      }
    } else if (!haveData && std::memcmp(chunk, "data", 4) == 0) {
      haveData = 1;
      info->dataOffset = static_cast<uint32_t>(body);
      info->dataLength = length < avail ? length : static_cast<uint32_t>(avail);
    }
    // Chunks are padded to even length: a body of 5 bytes is followed by the next chunk 6 bytes
    // on.
    pos = body + length + (length & 1);
  }
  return haveFormat && haveData && formatOk;
}

}  // namespace

KvagHeader ReadKvagHeader(const SoundBlock* block) {
  KvagHeader h;
  h.dataLength = Le32(block + 4);
  h.rate = Le32(block + 8);
  h.stereo = Le16(block + 12) != 0 ? 1 : 0;
  return h;
}

SoundBlock* ReadSoundFile(const char* path) {
  const uint32_t size = FileSize(path);
  if (size == 0 || size > kMaxSoundFile) return nullptr;
  // Cannot overflow, as size is at most kMaxSoundFile. The spare bytes also leave room for the
  // 14-byte header that headerless data gets below.
  const uint32_t capacity = size + 16;
  auto* block = static_cast<SoundBlock*>(AllocBlock(capacity));
  // Zeroed before the probe so that a file shorter than the header reads as zero in the fields it
  // lacks.
  std::memset(block, 0, 16);
  // The start is read as far as the file goes (a 14-byte header-only file is valid).
  ReadFileStart(path, block, size < 16 ? size : 16);
  uint32_t dataBytes;
  if (size >= 4 && std::memcmp(block, "KVAG", 4) == 0) {
    const uint32_t got = LoadWholeFile(path, block, capacity);
    if (got < static_cast<uint32_t>(kKvagHeaderSize)) std::memset(block + got, 0, kKvagHeaderSize - got);
    dataBytes = got > static_cast<uint32_t>(kKvagHeaderSize) ? got - kKvagHeaderSize : 0;
    const uint32_t claimed = Le32(block + 4);
    // The smaller value wins: with 86 data bytes read, a claim of 1000 becomes 86, while a claim
    // of 50 stays 50.
    PutLe32(block + 4, claimed < dataBytes ? claimed : dataBytes);
  } else {
    // Headerless data is read again from its first byte, now placed behind the header, so the
    // probed bytes are not lost.
    dataBytes = LoadWholeFile(path, block + kKvagHeaderSize, capacity - kKvagHeaderSize);
    std::memcpy(block, "KVAG", 4);
    PutLe32(block + 4, dataBytes);
    // Rate 0 (the player's default) and mono; without this the probe's bytes 8..13 would pass for
    // header fields.
    std::memset(block + 8, 0, 6);
  }
  return block;
}

SoundBlock* LoadSoundFile(const char* path) {
  if (!SoundInitialised) return nullptr;
  return ReadSoundFile(path);
}

void DecodeAdpcmMono(const uint8_t* source, int16_t* output, int sampleCount, AdpcmState* state) {
  // The index comes from the caller's state and would reach outside the tables if it were out of
  // range.
  int p = state->predictor, i = ClampIndex(state->index);
  const int pairs = sampleCount >> 1;
  for (int k = 0; k < pairs; ++k) {
    const int b = source[k];
    output[2 * k] = static_cast<int16_t>(DecodeCode(b >> 4, p, i));
    output[2 * k + 1] = static_cast<int16_t>(DecodeCode(b & 15, p, i));
  }
  // With 5 samples, two bytes give four of them and the high nibble of the third byte gives the
  // last.
  if (sampleCount & 1) output[sampleCount - 1] = static_cast<int16_t>(DecodeCode(source[pairs] >> 4, p, i));
  state->predictor = static_cast<int16_t>(p);
  state->index = i;
}

void DecodeAdpcmStereo(const uint8_t* source, int16_t* highOutput, int16_t* lowOutput, int frameCount,
                       AdpcmState* highState, AdpcmState* lowState) {
  int hp = highState->predictor, hi = ClampIndex(highState->index);
  int lp = lowState->predictor, li = ClampIndex(lowState->index);
  // One byte is one frame, and each channel keeps its own predictor and index, so the nibbles must
  // not be swapped between the states.
  for (int k = 0; k < frameCount; ++k) {
    const int b = source[k];
    highOutput[k] = static_cast<int16_t>(DecodeCode(b >> 4, hp, hi));
    lowOutput[k] = static_cast<int16_t>(DecodeCode(b & 15, lp, li));
  }
  highState->predictor = static_cast<int16_t>(hp);
  highState->index = hi;
  lowState->predictor = static_cast<int16_t>(lp);
  lowState->index = li;
}

int EncodeAdpcm(const int16_t* samples, uint8_t* output, int sampleCount, AdpcmState* state) {
  int p = state->predictor, i = ClampIndex(state->index);
  int written = 0;
  for (int k = 0; k + 1 < sampleCount; k += 2) {
    const int high = EncodeSample(samples[k], p, i);
    const int low = EncodeSample(samples[k + 1], p, i);
    output[written++] = static_cast<uint8_t>((high << 4) | low);
  }
  // The sign test matters: a negative odd count also has its lowest bit set and would index before
  // the array.
  if (sampleCount > 0 && (sampleCount & 1)) EncodeSample(samples[sampleCount - 1], p, i);  // dropped
  state->predictor = static_cast<int16_t>(p);
  state->index = i;
  return written;
}

// Two 16-bit samples (4 bytes) become one code byte: 1000 data bytes need 14 + 250 + 2 = 266.
uint32_t KvagSizeForWav(const uint8_t* wav, uint32_t wavSize) {
  WavInfo info;
  if (!ParseWav(wav, wavSize, &info)) return 0;
  return kKvagHeaderSize + (info.dataLength >> 2) + 2;
}

uint32_t ConvertWavImage(const uint8_t* wav, uint32_t wavSize, uint8_t* out, uint32_t capacity) {
  WavInfo info;
  if (!ParseWav(wav, wavSize, &info)) return 0;
  const uint32_t d = info.dataLength;
  if (capacity < kKvagHeaderSize + (d >> 2) + 2) return 0;
  const uint8_t* pcm = wav + info.dataOffset;
  std::memcpy(out, "KVAG", 4);
  PutLe32(out + 4, d >> 2);
  PutLe32(out + 8, info.rate);
  out[12] = static_cast<uint8_t>(info.channels - 1);
  out[13] = 0;
  uint32_t length = kKvagHeaderSize;
  int16_t left[64], right[64];
  uint8_t leftCodes[32], rightCodes[32];
  if (info.channels == 1) {
    // The state lives outside the loop, so blocks join without a jump. A full block has an even 64
    // samples, so only the last one can drop a sample.
    AdpcmState state{0, 0};
    // Blocks of 64 samples; the tail's odd byte and odd sample make no code pair.
    for (uint32_t pos = 0; pos < d; pos += 128) {
      const uint32_t bytes = d - pos < 128 ? d - pos : 128;
      const int samples = static_cast<int>(bytes / 2);
      for (int k = 0; k < samples; ++k) left[k] = static_cast<int16_t>(Le16(pcm + pos + 2 * k));
      length += EncodeAdpcm(left, out + length, samples, &state);
    }
  } else {
    AdpcmState first{0, 0}, second{0, 0};
    // 256 bytes are 64 stereo frames, which just fill left and right.
    for (uint32_t pos = 0; pos < d; pos += 256) {
      const uint32_t bytes = d - pos < 256 ? d - pos : 256;
      const int frames = static_cast<int>(bytes / 4);
      for (int k = 0; k < frames; ++k) {
        left[k] = static_cast<int16_t>(Le16(pcm + pos + 4 * k));
        right[k] = static_cast<int16_t>(Le16(pcm + pos + 4 * k + 2));
      }
      // Each channel is encoded separately, giving two codes of the same channel per byte; the
      // loop below regroups them by frame. First-channel byte 0x12 and second-channel byte 0x34
      // become 0x31, 0x42, the order DecodeAdpcmStereo reads.
      const int n = EncodeAdpcm(left, leftCodes, frames, &first);
      EncodeAdpcm(right, rightCodes, frames, &second);
      // One output byte per frame: the second channel in the high nibble, the first in the low.
      for (int j = 0; j < n; ++j) {
        out[length++] = static_cast<uint8_t>((rightCodes[j] & 0xF0) | (leftCodes[j] >> 4));
        out[length++] = static_cast<uint8_t>(((rightCodes[j] & 0x0F) << 4) | (leftCodes[j] & 0x0F));
      }
    }
  }
  return length;
}

SoundBlock* ConvertWavFile(const char* srcWav, uint32_t* length) {
  *length = 0;
  const uint32_t size = FileSize(srcWav);
  if (size == 0 || size > kMaxSoundFile) return nullptr;
  auto* wav = static_cast<uint8_t*>(AllocBlock(size));
  const uint32_t got = LoadWholeFile(srcWav, wav, size);
  // Only the bytes really read are parsed, so a short read cannot expose the unfilled end of the
  // block. 0 here means the WAV was refused.
  const uint32_t capacity = KvagSizeForWav(wav, got);
  SoundBlock* out = nullptr;
  if (capacity != 0) {
    // 16 spare bytes, as a loaded sound has.
    out = static_cast<SoundBlock*>(AllocBlock(capacity + 16));
    *length = ConvertWavImage(wav, got, out, capacity);
    if (*length == 0)
      FreeBlock(&out);
    else
      std::memset(out + *length, 0, capacity + 16 - *length);
  }
  FreeBlock(&wav);
  return out;
}

int ConvertWavToKvag(const char* srcWav, const char* dstKvag) {
  uint32_t length;
  // The conversion is complete in memory before the destination is touched; length is set on every
  // path, also when null comes back.
  SoundBlock* out = ConvertWavFile(srcWav, &length);
  if (!out) return 0;
  // WriteWholeFile replaces the destination through a temporary file and a rename.
  const int result = WriteWholeFile(dstKvag, out, length) == length ? 1 : -1;
  FreeBlock(&out);
  return result;
}
