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

// Loads a sound (KVAG or headerless mono data) into a new block; null when missing, empty or sound is off.
SoundBlock* LoadSoundFile(const char* path);
KvagHeader ReadKvagHeader(const SoundBlock* block);
void DecodeAdpcmMono(const uint8_t* source, int16_t* output, int sampleCount, AdpcmState* state);
void DecodeAdpcmStereo(const uint8_t* source, int16_t* highOutput, int16_t* lowOutput, int frameCount,
                       AdpcmState* highState, AdpcmState* lowState);
// Returns the bytes written (sampleCount / 2).
int EncodeAdpcm(const int16_t* samples, uint8_t* output, int sampleCount, AdpcmState* state);
// Writes a KVAG file from a 16-bit PCM WAV (mono or stereo), replacing dst; writes nothing otherwise.
void ConvertWavToKvag(const char* srcWav, const char* dstKvag);
