// Sound files: the KVAG layout, the loader, IMA ADPCM decoders and encoder, and WAV import.
#pragma once
#include <cstdint>

constexpr int kKvagHeaderSize = 14;

// A whole sound in one memory block: the 14-byte header then the data (block = file size + 16).
using SoundBlock = uint8_t;

struct AdpcmState {
  int16_t predictor;
  int index;  // 0..88
};

struct KvagHeader {
  uint32_t dataLength;  // clamped to the bytes present
  uint32_t rate;        // 0 = the player's default
  int stereo;           // channels minus one
};

// The standard IMA ADPCM tables shared by the decoders and the encoder.
extern const int kAdpcmIndexTable[16];
extern const int kAdpcmStepTable[89];

// Loads a sound (KVAG or headerless mono data) into a new block; null when missing, empty or
// sound is off. The header's data length is clamped to the data bytes actually read. The
// caller owns the block and frees it with FreeBlock.
SoundBlock* LoadSoundFile(const char* path);
// LoadSoundFile without the sound-off check (for tools and tests that only read files).
SoundBlock* ReadSoundFile(const char* path);
// The header fields of a loaded block (little-endian, read without alignment).
KvagHeader ReadKvagHeader(const SoundBlock* block);
// Decodes sampleCount samples, high nibble first, from source into output; updates *state.
// An odd count leaves the last byte's low nibble undecoded.
void DecodeAdpcmMono(const uint8_t* source, int16_t* output, int sampleCount, AdpcmState* state);
// Decodes frameCount bytes: high nibbles with *highState into highOutput, low nibbles with
// *lowState into lowOutput.
void DecodeAdpcmStereo(const uint8_t* source, int16_t* highOutput, int16_t* lowOutput, int frameCount,
                       AdpcmState* highState, AdpcmState* lowState);
// Encodes sampleCount samples, two codes per byte (first code in the high nibble), into output;
// updates *state (also for a dropped odd last sample). Returns the bytes written (sampleCount / 2).
int EncodeAdpcm(const int16_t* samples, uint8_t* output, int sampleCount, AdpcmState* state);
// The largest sound file the loader takes (256 MiB); a larger one loads as nothing.
constexpr uint32_t kMaxSoundFile = 0x10000000;

// Writes a KVAG file from a 16-bit PCM WAV (mono or stereo), replacing dst atomically; writes
// nothing for a missing, malformed, other-format or over-large source (dst keeps its old
// content). Returns 1 when dst was written, 0 when the source gave nothing to write, -1 when
// the KVAG was made but dst could not be written.
int ConvertWavToKvag(const char* srcWav, const char* dstKvag);
// The KVAG that ConvertWavToKvag writes, as a new block the caller frees (with 16 zero bytes
// after its *length bytes, as a loaded sound has); null with *length 0 when the source gives
// nothing.
SoundBlock* ConvertWavFile(const char* srcWav, uint32_t* length);
// The conversion of ConvertWavToKvag on a WAV image in memory. Writes the KVAG image into out
// (capacity bytes) and returns its length, or 0 when the WAV is not accepted or out is too
// small. KvagSizeForWav gives the capacity that always suffices (0 when not accepted).
uint32_t ConvertWavImage(const uint8_t* wav, uint32_t wavSize, uint8_t* out, uint32_t capacity);
uint32_t KvagSizeForWav(const uint8_t* wav, uint32_t wavSize);
