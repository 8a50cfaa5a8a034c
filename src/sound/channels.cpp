// Sound channels: the device, the 16 effect channels decoded into buffers of their own, levels, and the buffer helpers the stream rows share.
#include "sound/channels.h"

#include <cstring>
#include <initializer_list>

#include "platform/sound_device.h"
#include "shell/app.h"
#include "sound/channel_buffers.h"

// Plays ADPCM sound blocks on numbered channels, each holding one platform buffer for mono or two
// for stereo. PlaySoundBlock makes the buffers, decodes into them, sets pan, volume and pitch and
// starts them; SoundUpdate, called per frame, frees effects that have ended and services the
// streams. The channel table is shared with the stream rows, whose channels come after the effect
// ones. SoundInit must succeed first: until SoundInitialised is set, the channel calls do nothing
// and IsChannelBusy reports every channel as taken.
uint8_t SoundInitialised = 0;
SoundChannel SoundChannels[kSoundChannels];

int BufferPlaying(SoundBuffer* b, int* ok) {
  uint32_t status = 0;
  *ok = GetSoundBufferStatus(b, &status);
  // An unreadable status also gives 0, so a caller that must tell "stopped" from "unknown" has to
  // look at *ok.
  return *ok && (status & kSoundStatusPlaying);
}

void StopIfKnown(SoundBuffer* b) {
  int ok;
  BufferPlaying(b, &ok);
  if (ok) StopSoundBuffer(b);
}

void WriteChannelBuffer(SoundBuffer* buffer, const void* source, uint32_t bytes) {
  void *r1, *r2;
  uint32_t n1, n2;
  // A lock may hand the range back in two pieces; the second continues the source where the first
  // ended, n1 bytes in. If the lock fails, the buffer keeps its old contents.
  if (!LockSoundBuffer(buffer, 0, bytes, &r1, &n1, &r2, &n2)) return;
  std::memcpy(r1, source, n1);
  if (r2) std::memcpy(r2, static_cast<const uint8_t*>(source) + n1, n2);
  UnlockSoundBuffer(buffer, r1, n1, r2, n2);
}

void ReleaseBuffer(SoundBuffer** b) {
  if (*b) {
    StopSoundBuffer(*b);
    ReleaseSoundBuffer(*b);
    *b = nullptr;
  }
}

namespace {

using CS = ChannelState;

constexpr uint32_t kDefaultEffectRate = 11025;

bool ValidChannel(int c) { return c >= 0 && c < kSoundChannels; }

// Decodes the block's data straight into the locked memory of the channel's buffers.
void FillEffectBuffers(SoundChannel& ch, const uint8_t* data, uint32_t bytes, int stereo) {
  // The decoder states carry over from the first locked piece to the second, so the sound
  // continues across the split instead of restarting from zero.
  AdpcmState high{0, 0}, low{0, 0};
  void *m1, *m2, *p1 = nullptr, *p2 = nullptr;
  uint32_t mn1, mn2, pn1 = 0, pn2 = 0;
  if (!LockSoundBuffer(ch.mainBuffer, 0, bytes, &m1, &mn1, &m2, &mn2)) return;
  if (!stereo) {
    DecodeAdpcmMono(data, static_cast<int16_t*>(m1), static_cast<int>(mn1 / 2), &high);
    // Each mono data byte becomes two 16-bit samples, 4 bytes of output. A first piece of 400
    // bytes takes 200 samples from 100 data bytes, so the second starts at data + 100.
    if (m2) DecodeAdpcmMono(data + mn1 / 4, static_cast<int16_t*>(m2), static_cast<int>(mn2 / 2), &high);
  } else if (LockSoundBuffer(ch.pairBuffer, 0, bytes, &p1, &pn1, &p2, &pn2)) {
    DecodeAdpcmStereo(data, static_cast<int16_t*>(m1), static_cast<int16_t*>(p1), static_cast<int>(mn1 / 2),
                      &high, &low);
    // In stereo each data byte gives one sample to each buffer, so the input advances by mn1 / 2,
    // not mn1 / 4.
    if (m2 && p2)
      DecodeAdpcmStereo(data + mn1 / 2, static_cast<int16_t*>(m2), static_cast<int16_t*>(p2),
                        static_cast<int>(mn2 / 2), &high, &low);
    UnlockSoundBuffer(ch.pairBuffer, p1, pn1, p2, pn2);
  }
  UnlockSoundBuffer(ch.mainBuffer, m1, mn1, m2, mn2);
}

// Stops, reaps and frees the effect channels whose sound has ended or whose window lost focus.
void ReapEffectChannels() {
  for (int c = 0; c < kSoundChannels; ++c) {
    SoundChannel& ch = SoundChannels[c];
    if (ch.state != CS::Effect) continue;
    int ok;
    const int playing = BufferPlaying(ch.mainBuffer, &ok);
    if (!ok) {
      ch.state = CS::Free;
      continue;
    }
    // Losing focus ends looping effects too, and nothing here starts them again when the window
    // returns.
    if (playing && IsWindowActive()) continue;
    StopSoundBuffer(ch.mainBuffer);
    if (ch.pairBuffer) StopSoundBuffer(ch.pairBuffer);
    if (c < kEffectChannels) {
      ReleaseBuffer(&ch.mainBuffer);
      ReleaseBuffer(&ch.pairBuffer);
      ch.state = CS::Free;
    }
  }
}

// Starts both buffers of a channel that is not Free, once or looping.
void StartChannel(int channel, int looping) {
  if (!SoundInitialised || !ValidChannel(channel)) return;
  SoundChannel& ch = SoundChannels[channel];
  if (ch.state == CS::Free) return;
  if (ch.mainBuffer) PlaySoundBuffer(ch.mainBuffer, looping);
  if (ch.pairBuffer) PlaySoundBuffer(ch.pairBuffer, looping);
}

}  // namespace

void SoundInit() {
  SoundInitialised = 0;
  if (!SoundDeviceOpen()) {
    ShowMessage("Sound System Not Initialized");
    return;
  }
  // Zeroing makes every channel Free, whose value is 0. It also drops any buffer pointers held, so
  // SoundShutdown has to come before a second SoundInit.
  std::memset(SoundStreams, 0, sizeof SoundStreams);
  std::memset(SoundChannels, 0, sizeof SoundChannels);
  SoundInitialised = 1;
}

void SoundShutdown() {
  if (!SoundInitialised) return;
  StopAllStreams();
  ReleaseEffectChannels();
  ReleaseStreams();
  // ReleaseEffectChannels skips Free channels; this pass visits all of them, including one marked
  // Free that still holds buffers. SoundInitialised must still be set here, or ReleaseChannel
  // would return at once.
  for (int c = 0; c < kSoundChannels; ++c) ReleaseChannel(c);
  SoundDeviceClose();
  SoundInitialised = 0;
}

void SoundUpdate() {
  if (!SoundInitialised) return;
  ReapEffectChannels();
  ServiceStream(0);
  ServiceStream(1);
}

int IsChannelBusy(int channel) {
  // Answering "busy" makes a search for an idle channel, such as PlayEffect's, find none while
  // sound is off.
  if (!SoundInitialised || !ValidChannel(channel)) return 1;
  const SoundChannel& ch = SoundChannels[channel];
  if (ch.state == CS::Free || !ch.mainBuffer) return 0;
  int ok;
  return BufferPlaying(ch.mainBuffer, &ok);
}

void PlaySoundBlock(const SoundBlock* block, int channel, int rightLevel, int leftLevel, int pitch, int loop) {
  if (!SoundInitialised || !block || channel < 0 || channel >= kEffectChannels) return;
  // A busy channel keeps its sound and the new one is dropped, not queued.
  if (!IsWindowActive() || IsChannelBusy(channel)) return;
  SoundChannel& ch = SoundChannels[channel];
  // A channel marked Free after a failed status query may still hold buffers: release them too.
  if (ch.state != CS::Free || ch.mainBuffer || ch.pairBuffer) ReleaseChannel(channel);
  const KvagHeader h = ReadKvagHeader(block);
  const uint32_t rate = h.rate ? h.rate : kDefaultEffectRate;
  // Dividing the limit, not multiplying the length, keeps a huge length from overflowing before it
  // is tested.
  if (h.dataLength == 0 || h.dataLength > (h.stereo ? kSoundBufferMaxBytes / 2 : kSoundBufferMaxBytes / 4)) return;
  // 1000 data bytes need one 4000-byte buffer in mono, or two of 2000 bytes in stereo.
  const uint32_t bytes = h.stereo ? h.dataLength * 2 : h.dataLength * 4;
  ch.mainBuffer = CreateSoundBuffer(bytes, rate);
  if (h.stereo && ch.mainBuffer) ch.pairBuffer = CreateSoundBuffer(bytes, rate);
  // A stereo sound plays with both buffers or not at all, so a lone main buffer is given back.
  if (!ch.mainBuffer || (h.stereo && !ch.pairBuffer)) {
    ReleaseBuffer(&ch.mainBuffer);
    ReleaseBuffer(&ch.pairBuffer);
    ch.state = CS::Free;
    return;
  }
  FillEffectBuffers(ch, block + kKvagHeaderSize, bytes, h.stereo);
  // State and baseRate come before the calls below: volume and play ignore a Free channel, and
  // pitch scales baseRate.
  ch.state = CS::Effect;
  ch.baseRate = rate;
  SetChannelPan(rightLevel, leftLevel, channel);
  SetChannelVolume(rightLevel, leftLevel, channel);
  SetChannelPitch(pitch, channel);
  if (loop)
    PlayChannelLooped(channel);
  else
    PlayChannel(channel);
}

void ReleaseChannel(int channel) {
  if (!SoundInitialised || !ValidChannel(channel)) return;
  SoundChannel& ch = SoundChannels[channel];
  for (SoundBuffer** b : {&ch.mainBuffer, &ch.pairBuffer}) {
    if (!*b) continue;
    int ok;
    BufferPlaying(*b, &ok);
    if (ok) ReleaseBuffer(b);
  }
  ch.state = CS::Free;
}

void PlayChannel(int channel) { StartChannel(channel, 0); }

void PlayChannelLooped(int channel) { StartChannel(channel, 1); }

int LevelToAttenuation(int level) {
  // Full level 16384 gives 0, 14256 gives -1298 and 8192 gives -5000. Level 0 reaches 10000 and is
  // held at 9998.
  int a = (16384 - level) * 2500 / 4096;
  if (a >= 10000) a = 9998;
  return -a;
}

int LevelsToPan(int rightLevel, int leftLevel) {
  if (rightLevel == leftLevel) return 0;
  if (leftLevel == 0) return 10000;
  if (rightLevel == 0) return -10000;
  if (rightLevel > leftLevel && leftLevel > 0) {
    // r is the quieter level as a percentage of the louder. Right 16384 with left 8192 gives r =
    // 50 and pan 2000; swapped, -2000. Below one percent r is 0, which would divide by zero, so
    // full pan is returned instead.
    const int r = leftLevel * 100 / rightLevel;
    return r == 0 ? 10000 : 100000 / r;
  }
  if (leftLevel > rightLevel && rightLevel > 0) {
    const int r = rightLevel * 100 / leftLevel;
    return r == 0 ? -10000 : -100000 / r;
  }
  return 0;
}

void SetChannelVolume(int rightLevel, int leftLevel, int channel) {
  if (!SoundInitialised || !ValidChannel(channel)) return;
  SoundChannel& ch = SoundChannels[channel];
  if (ch.state == CS::Free) return;
  // The louder side sets the volume of both buffers; the balance between the sides is left to the
  // pan.
  const int volume = LevelToAttenuation(rightLevel > leftLevel ? rightLevel : leftLevel);
  if (ch.mainBuffer) SetSoundBufferVolume(ch.mainBuffer, volume);
  if (ch.pairBuffer) SetSoundBufferVolume(ch.pairBuffer, volume);
}

void SetChannelPan(int rightLevel, int leftLevel, int channel) {
  if (!SoundInitialised || !ValidChannel(channel)) return;
  SoundChannel& ch = SoundChannels[channel];
  if (!ch.mainBuffer) return;
  const int pan = LevelsToPan(rightLevel, leftLevel);
  if (ch.pairBuffer) {
    // The offsets spread a stereo sound around the common pan: equal levels put main at 1000 and
    // pair at -1000.
    SetSoundBufferPan(ch.mainBuffer, pan + 1000);
    SetSoundBufferPan(ch.pairBuffer, pan - 1000);
  } else {
    SetSoundBufferPan(ch.mainBuffer, pan);
  }
}

void SetChannelPitch(int pitch, int channel) {
  if (!SoundInitialised || !ValidChannel(channel)) return;
  SoundChannel& ch = SoundChannels[channel];
  // Pitch 1024 keeps the base rate; 1536 on 11025 Hz gives 16537.5, cut to 16537. Working in
  // double keeps the product from wrapping before the range test.
  const double hz = static_cast<double>(ch.baseRate) * (pitch * (1.0 / 1024));
  // Out-of-range results are rejected by the buffers, which keep their frequency.
  const uint32_t frequency = hz > 0 && hz < 4294967295.0 ? static_cast<uint32_t>(hz) : 0;
  if (ch.mainBuffer) SetSoundBufferFrequency(ch.mainBuffer, frequency);
  if (ch.pairBuffer) SetSoundBufferFrequency(ch.pairBuffer, frequency);
}

void ReleaseEffectChannels() {
  if (!SoundInitialised) return;
  for (int c = 0; c < kEffectChannels; ++c)
    if (SoundChannels[c].state != CS::Free) ReleaseChannel(c);
}
