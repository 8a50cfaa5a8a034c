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
  uint8_t sounded;       // set by the mixer once it has mixed a frame since the voice started
  int32_t targetLeft;    // the gains a ramp moves toward
  int32_t targetRight;
  uint32_t rampFrames;   // output frames left until the gains reach their targets
  int16_t* consume;      // when set (the same memory as samples), every sample played is zeroed
};

constexpr int32_t kUnityGain = 65536;
constexpr int kGainRampMs = 5;         // a gain change on a sounding voice is spread over this
constexpr int32_t kLimiterCeiling = 32000;  // where the limiter holds a mix that went past full scale
constexpr int kLimiterReleaseMs = 40;  // time constant of the limiter's return to unity

// The Q16 channel gains for a volume and a pan, both in hundredths of a decibel: the volume
// applies to both channels, a positive pan attenuates the left channel by pan, a negative one
// the right by -pan. 0 dB gives exactly kUnityGain; -10000 or less gives 0.
void MixerGains(int32_t volume, int32_t pan, int32_t* gainLeft, int32_t* gainRight);
// Gives the voice new gains: at once while it has not sounded since it started (or is stopped),
// else as a linear ramp over kGainRampMs at deviceRate, so a level step does not click.
void SetVoiceGains(MixVoice* voice, int32_t gainLeft, int32_t gainRight, uint32_t deviceRate);
// Adds `frames` stereo frames of the voice, resampled by linear interpolation from its
// frequency to deviceRate, into accum (interleaved left/right) and advances its position,
// moving its gains along any ramp. A looping voice wraps to 0; a voice played once stops at its
// end with its position at 0. With `consume` set, each sample the position has passed is zeroed,
// so a looping buffer that nobody rewrites plays silence rather than its old data.
// Does nothing for a voice that is not playing.
void MixVoiceInto(MixVoice* voice, int32_t* accum, int frames, uint32_t deviceRate);
// Clips `frames` accumulated stereo frames to 16-bit output.
void ClipMix(const int32_t* accum, int16_t* out, int frames);

// A peak limiter without look-ahead: unity (bit for bit) while the mix stays within 16 bits;
// a frame past full scale drops the gain at once so that frame lies at kLimiterCeiling, the
// mix is held at or below kLimiterCeiling while the gain recovers, and the gain returns to
// unity with a kLimiterReleaseMs time constant.
struct MixLimiter {
  int32_t gain;     // Q16
  int32_t release;  // Q16 share of the distance to unity regained per frame
};
// A limiter at unity for output at `rate` Hz.
void LimiterReset(MixLimiter* limiter, uint32_t rate);
// Writes `frames` accumulated stereo frames to 16-bit output through the limiter (both channels
// share one gain, so the stereo image stays).
void LimitMix(MixLimiter* limiter, const int32_t* accum, int16_t* out, int frames);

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
// Mixes every playing buffer into `frames` interleaved stereo frames of out through the
// limiter, advancing their cursors. The caller holds the backend's lock (or is the callback
// that runs under it).
void SoundBuffersMix(int16_t* out, int frames);
// 1 when some buffer is playing (the headless clock skips silent stretches cheaply).
int SoundBuffersAnyPlaying();
