// Sound channels: the device, 16 effect channels on the platform's sound buffers, and the channels of the 2 stream rows.
#pragma once
#include <cstdint>

#include "sound/kvag.h"
#include "sound/streams.h"

struct SoundBuffer;

constexpr int kEffectChannels = 16;
constexpr int kSoundChannels = kEffectChannels + kStreamRows;

enum class ChannelState : uint8_t { Free = 0, Stream = 1, Effect = 2 };

struct SoundChannel {
  ChannelState state;
  SoundBuffer* mainBuffer;   // mono sound, or the high-nibble channel of a stereo one
  SoundBuffer* pairBuffer;   // the low-nibble channel; always made on stream channels
  uint32_t baseRate;         // Hz the buffers were made with; pitch scales it
};

extern uint8_t SoundInitialised;
extern SoundChannel SoundChannels[kSoundChannels];

// Opens the sound device; on failure shows "Sound System Not Initialized" and leaves sound off.
// On success clears every channel and stream and sets SoundInitialised.
void SoundInit();
// Stops and releases every stream and channel, closes the device and clears SoundInitialised.
void SoundShutdown();
// Per-frame service: reaps ended effects, then services stream rows 0 and 1.
void SoundUpdate();
// 1 while the channel's main buffer plays (and always 1 when sound is off or the number is bad).
int IsChannelBusy(int channel);
// Decodes a whole block into new buffers on effect channel 0..15 and plays it with the levels
// (0..16384) and pitch (1/1024 units); nothing when sound is off, the window is inactive or the
// channel is busy. loop != 0 plays looping.
void PlaySoundBlock(const SoundBlock* block, int channel, int rightLevel, int leftLevel, int pitch, int loop);
// Stops and releases the channel's buffers and sets it Free.
void ReleaseChannel(int channel);
// Start the channel's buffers once / looping; nothing on a Free channel.
void PlayChannel(int channel);
void PlayChannelLooped(int channel);
// Pan from the two levels (pair buffer gets pan - 1000, main pan + 1000 when present).
void SetChannelPan(int rightLevel, int leftLevel, int channel);
// Volume from the larger level on both buffers; nothing on a Free channel.
void SetChannelVolume(int rightLevel, int leftLevel, int channel);
// Frequency = base rate x pitch / 1024 (truncated) on both buffers.
void SetChannelPitch(int pitch, int channel);
// ReleaseChannel on every non-Free effect channel.
void ReleaseEffectChannels();
// The buffer volume (hundredths of a dB, -9998..0) for a level 0..16384.
int LevelToAttenuation(int level);
// The buffer pan for two levels (may lie outside -10000..10000, which the buffer rejects).
int LevelsToPan(int rightLevel, int leftLevel);
