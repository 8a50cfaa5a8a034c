// Software mixing: gains from decibels with ramps, linear-interpolation resampling, the output limiter.
#include "platform/mixer.h"

#include <algorithm>
#include <cmath>

// Turns voices into 16-bit stereo: MixerGains computes gains, SetVoiceGains hands them to a voice,
// MixVoiceInto adds the voice to a 32-bit sum, and LimitMix or ClipMix brings that sum into range.
// Since voices are added, the caller must clear the sum before the first one. Position, ramp and
// limiter gain are kept in the caller's structs, so one block continues where the previous ended.
void MixerGains(int32_t volume, int32_t pan, int32_t* gainLeft, int32_t* gainRight) {
  const int32_t leftDb = volume - (pan > 0 ? pan : 0);
  const int32_t rightDb = volume + (pan < 0 ? pan : 0);
  auto gain = [](int32_t hundredths) -> int32_t {
    if (hundredths >= 0) return kUnityGain;
    if (hundredths <= -10000) return 0;
    // Hundredths of a decibel divided by 2000 give the power of ten: -600 is 10^-0.3, about 0.501,
    // or 32846.
    return static_cast<int32_t>(std::lround(std::pow(10.0, hundredths / 2000.0) * kUnityGain));
  };
  *gainLeft = gain(leftDb);
  *gainRight = gain(rightDb);
}

void SetVoiceGains(MixVoice* voice, int32_t gainLeft, int32_t gainRight, uint32_t deviceRate) {
  voice->targetLeft = gainLeft;
  voice->targetRight = gainRight;
  // At 48000 Hz the ramp is 240 frames.
  const uint32_t ramp = deviceRate * kGainRampMs / 1000;
  if (!voice->playing || !voice->sounded || ramp == 0) {
    voice->gainLeft = gainLeft;
    voice->gainRight = gainRight;
    voice->rampFrames = 0;
    return;
  }
  voice->rampFrames = ramp;
}

void MixVoiceInto(MixVoice* voice, int32_t* accum, int frames, uint32_t deviceRate) {
  if (!voice->playing || voice->length == 0 || deviceRate == 0) return;
  const int16_t* samples = voice->samples;
  int16_t* consume = voice->consume;
  const uint32_t length = voice->length;
  const uint64_t end = static_cast<uint64_t>(length) << 32;
  // Source samples per output frame in 32.32 fixed point: 22050 Hz on a 44100 Hz device steps by
  // half a sample.
  const uint64_t step = (static_cast<uint64_t>(voice->frequency) << 32) / deviceRate;
  int32_t gl = voice->gainLeft, gr = voice->gainRight;
  uint32_t ramp = voice->rampFrames;
  uint64_t pos = voice->position;
  if (pos >= end) pos %= end;
  if (frames > 0) voice->sounded = 1;
  for (int f = 0; f < frames; ++f) {
    if (ramp) {
      // Dividing by the frames left makes the last step cover the whole remainder, so the gain
      // lands exactly on its target despite rounding.
      gl += (voice->targetLeft - gl) / static_cast<int32_t>(ramp);
      gr += (voice->targetRight - gr) / static_cast<int32_t>(ramp);
      --ramp;
    }
    const uint32_t idx = static_cast<uint32_t>(pos >> 32);
    const int s0 = samples[idx];
    int s1;
    if (idx + 1 < length)
      s1 = samples[idx + 1];
    else
      s1 = voice->looping ? samples[0] : 0;
    // Fifteen fraction bits keep the product below within 32 bits even for a jump from -32768 to
    // 32767.
    const int frac = static_cast<int>((pos >> 17) & 0x7FFF);
    const int s = s0 + (((s1 - s0) * frac) >> 15);
    accum[2 * f] += static_cast<int32_t>((static_cast<int64_t>(s) * gl) >> 16);
    accum[2 * f + 1] += static_cast<int32_t>((static_cast<int64_t>(s) * gr) >> 16);
    pos += step;
    bool stopped = false;
    if (pos >= end) {
      if (voice->looping) {
        pos %= end;
      } else {
        stopped = true;
      }
    }
    if (consume) {
      const uint32_t next = stopped ? length : static_cast<uint32_t>(pos >> 32);
      // A looping voice may wrap within one step: going from 9 to 1 in a buffer of 10 clears
      // samples 9 and 0. The sample at the new position is kept, as it is still to be played.
      for (uint32_t k = idx; k != next;) {
        consume[k] = 0;
        if (++k == length) {
          if (stopped) break;
          k = 0;
        }
      }
    }
    if (stopped) {
      voice->playing = 0;
      pos = 0;
      break;
    }
  }
  voice->gainLeft = gl;
  voice->gainRight = gr;
  voice->rampFrames = ramp;
  voice->position = pos;
}

void ClipMix(const int32_t* accum, int16_t* out, int frames) {
  for (int k = 0; k < 2 * frames; ++k) {
    const int32_t v = accum[k];
    out[k] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
  }
}

void LimiterReset(MixLimiter* limiter, uint32_t rate) {
  limiter->gain = kUnityGain;
  const double frames = rate * (kLimiterReleaseMs / 1000.0);
  // The share of the gap closed per frame; at 48000 Hz, 40 ms is 1920 frames and the share about
  // 34 of 65536.
  limiter->release = frames > 1 ? static_cast<int32_t>(std::lround((1.0 - std::exp(-1.0 / frames)) * kUnityGain))
                                : kUnityGain;
}

void LimitMix(MixLimiter* limiter, const int32_t* accum, int16_t* out, int frames) {
  int32_t g = limiter->gain;
  for (int f = 0; f < frames; ++f) {
    const int64_t l = accum[2 * f], r = accum[2 * f + 1];
    const int64_t peak = std::max(l < 0 ? -l : l, r < 0 ? -r : r);
    // At unity the limiter engages only past full scale; once engaged it keeps the mix at the ceiling.
    const int64_t limit = g == kUnityGain ? 32767 : kLimiterCeiling;
    // A peak of 64000 gives a gain of 32768, one half, which puts this frame at 32000. The peak
    // cannot be 0 here, as the test would fail.
    if (((peak * g) >> 16) > limit) g = static_cast<int32_t>((static_cast<int64_t>(kLimiterCeiling) << 16) / peak);
    for (int c = 0; c < 2; ++c) {
      const int64_t v = g == kUnityGain ? accum[2 * f + c] : (accum[2 * f + c] * static_cast<int64_t>(g)) >> 16;
      out[2 * f + c] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
    if (g < kUnityGain) {
      // The added 1 lets the gain reach unity even when the share of a small gap rounds to 0.
      g += static_cast<int32_t>((static_cast<int64_t>(kUnityGain - g) * limiter->release) >> 16) + 1;
      if (g > kUnityGain) g = kUnityGain;
    }
  }
  limiter->gain = g;
}
