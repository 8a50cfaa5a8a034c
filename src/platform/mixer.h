// Software mixing of sound buffers into the device's stereo output, shared by both backends.
#pragma once
#include <cstdint>

// One source as the mixer sees it: mono samples played at `frequency` with two channel gains.
struct MixVoice {
  const int16_t* samples;
  uint32_t length;     // samples
  uint64_t position;   // 32.32 fixed point, in samples
  uint32_t frequency;  // Hz
  int32_t gainLeft;    // Q16: 65536 is unity
  int32_t gainRight;
  uint8_t playing;
  uint8_t looping;
};

constexpr int32_t kUnityGain = 65536;

// The Q16 channel gains for a volume and a pan, both in hundredths of a decibel: the volume
// applies to both channels, a positive pan attenuates the left channel by pan, a negative one
// the right by -pan. 0 dB gives exactly kUnityGain; -10000 or less gives 0.
void MixerGains(int32_t volume, int32_t pan, int32_t* gainLeft, int32_t* gainRight);
// Adds `frames` stereo frames of the voice, resampled by linear interpolation from its
// frequency to deviceRate, into accum (interleaved left/right) and advances its position.
// A looping voice wraps to 0; a voice played once stops at its end with its position at 0.
// Does nothing for a voice that is not playing.
void MixVoiceInto(MixVoice* voice, int32_t* accum, int frames, uint32_t deviceRate);
// Clips `frames` accumulated stereo frames to 16-bit output.
void ClipMix(const int32_t* accum, int16_t* out, int frames);

// The backend's side of the buffer table. `lock` and `unlock` bracket every change that the
// mixing may see (null when the backend needs none); the headless backend catches its
// virtual-clock mixing up in `lock`.
struct SoundBackend {
  uint32_t rate;  // output rate of the device, Hz
  void (*lock)();
  void (*unlock)();
};
// Makes the buffer table usable with this backend (called by SoundDeviceOpen).
void SoundBuffersAttach(const SoundBackend& backend);
// Releases every buffer and forgets the backend (called by SoundDeviceClose).
void SoundBuffersDetach();
// Mixes every playing buffer into `frames` interleaved stereo frames of out, advancing their
// cursors. The caller holds the backend's lock (or is the callback that runs under it).
void SoundBuffersMix(int16_t* out, int frames);
// 1 when some buffer is playing (the headless clock skips silent stretches cheaply).
int SoundBuffersAnyPlaying();
