// Software mixing: gains from decibels, linear-interpolation resampling, summing with clipping.
#include "platform/mixer.h"

#include <cmath>

void MixerGains(int32_t volume, int32_t pan, int32_t* gainLeft, int32_t* gainRight) {
  const int32_t leftDb = volume - (pan > 0 ? pan : 0);
  const int32_t rightDb = volume + (pan < 0 ? pan : 0);
  auto gain = [](int32_t hundredths) -> int32_t {
    if (hundredths >= 0) return kUnityGain;
    if (hundredths <= -10000) return 0;
    return static_cast<int32_t>(std::lround(std::pow(10.0, hundredths / 2000.0) * kUnityGain));
  };
  *gainLeft = gain(leftDb);
  *gainRight = gain(rightDb);
}

void MixVoiceInto(MixVoice* voice, int32_t* accum, int frames, uint32_t deviceRate) {
  if (!voice->playing || voice->length == 0 || deviceRate == 0) return;
  const int16_t* samples = voice->samples;
  const uint32_t length = voice->length;
  const uint64_t end = static_cast<uint64_t>(length) << 32;
  const uint64_t step = (static_cast<uint64_t>(voice->frequency) << 32) / deviceRate;
  const int32_t gl = voice->gainLeft, gr = voice->gainRight;
  uint64_t pos = voice->position;
  if (pos >= end) pos %= end;
  for (int f = 0; f < frames; ++f) {
    const uint32_t idx = static_cast<uint32_t>(pos >> 32);
    const int s0 = samples[idx];
    int s1;
    if (idx + 1 < length)
      s1 = samples[idx + 1];
    else
      s1 = voice->looping ? samples[0] : 0;
    const int frac = static_cast<int>((pos >> 17) & 0x7FFF);
    const int s = s0 + (((s1 - s0) * frac) >> 15);
    accum[2 * f] += (s * gl) >> 16;
    accum[2 * f + 1] += (s * gr) >> 16;
    pos += step;
    if (pos >= end) {
      if (voice->looping) {
        pos %= end;
      } else {
        voice->playing = 0;
        pos = 0;
        break;
      }
    }
  }
  voice->position = pos;
}

void ClipMix(const int32_t* accum, int16_t* out, int frames) {
  for (int k = 0; k < 2 * frames; ++k) {
    const int32_t v = accum[k];
    out[k] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
  }
}
