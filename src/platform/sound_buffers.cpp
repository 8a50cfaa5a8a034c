// The sound buffer table behind sound_device.h: creation, locking, play state and settings.
#include <cstring>
#include <new>

#include "platform/mixer.h"
#include "platform/sound_device.h"

// Keeps a fixed table of sound buffers, each with two copies of its samples, so that the program
// can write sound while a backend's callback mixes it. Creating takes a free slot; locking hands
// out pointers into the shadow, unlocking copies the written regions into the live samples, and
// SoundBuffersMix adds up the playing voices and passes the sum through the limiter. A backend
// must attach before a buffer can be made, and detaching releases those left. Changes to a voice
// or its samples are made under the backend's lock, which SoundBuffersMix itself does not take.
struct SoundBuffer {
  MixVoice voice;     // what the mixer reads (live samples, position, gains)
  int16_t* live;      // samples the mixer plays
  int16_t* shadow;    // the writer's copy: locks hand out this memory, unlocks publish it
  uint32_t bytes;
  int32_t volume;
  int32_t pan;
  uint8_t used;
};

namespace {

SoundBuffer gSlots[kSoundBufferSlots];
SoundBackend gBackend;
int gAttached = 0;

constexpr int kMixChunk = 512;
int32_t gAccum[2 * kMixChunk];
MixLimiter gLimiter;

// Holds the backend's lock for one call.
struct CallLock {
  CallLock() {
    if (gBackend.lock) gBackend.lock();
  }
  ~CallLock() {
    if (gBackend.unlock) gBackend.unlock();
  }
};

// The range test comes before `used` is read, so null or a pointer outside the table is refused
// without being followed.
int Valid(const SoundBuffer* b) {
  return gAttached && b >= gSlots && b < gSlots + kSoundBufferSlots && b->used;
}

void ApplyGains(SoundBuffer* b) {
  int32_t left, right;
  MixerGains(b->volume, b->pan, &left, &right);
  SetVoiceGains(&b->voice, left, right, gBackend.rate);
}

// Copies one unlocked region of the shadow into the live samples.
int Publish(SoundBuffer* b, const void* region, uint32_t length) {
  // An empty region counts as success, since a lock that does not wrap gives a null second region.
  if (region == nullptr || length == 0) return 1;
  const auto* base = reinterpret_cast<const uint8_t*>(b->shadow);
  const auto* p = static_cast<const uint8_t*>(region);
  // The length is held against what is left after `p`: in a 1000-byte buffer, a region at byte 800
  // may hold at most 200.
  if (p < base || p >= base + b->bytes || length > static_cast<uint32_t>(base + b->bytes - p)) return 0;
  std::memcpy(reinterpret_cast<uint8_t*>(b->live) + (p - base), p, length);
  return 1;
}

}  // namespace

void SoundBuffersAttach(const SoundBackend& backend) {
  gBackend = backend;
  LimiterReset(&gLimiter, backend.rate);
  gAttached = 1;
}

void SoundBuffersDetach() {
  // Releasing must come before the two resets below: ReleaseSoundBuffer ignores buffers once
  // gAttached is 0, and it still needs the backend's lock.
  for (SoundBuffer& b : gSlots)
    if (b.used) ReleaseSoundBuffer(&b);
  gAttached = 0;
  gBackend = SoundBackend{};
}

void SoundBuffersMix(int16_t* out, int frames) {
  while (frames > 0) {
    // gAccum holds kMixChunk stereo frames, so a longer request is mixed in pieces: 1200 frames go
    // as 512, 512 and 176.
    const int n = frames < kMixChunk ? frames : kMixChunk;
    std::memset(gAccum, 0, sizeof(int32_t) * 2 * n);
    int any = 0;
    for (SoundBuffer& b : gSlots)
      if (b.used && b.voice.playing) {
        MixVoiceInto(&b.voice, gAccum, n, gBackend.rate);
        any = 1;
      }
    // Silence needs no limiting: the limiter is back at unity when the next sound starts.
    if (!any) gLimiter.gain = kUnityGain;
    LimitMix(&gLimiter, gAccum, out, n);
    out += 2 * n;
    frames -= n;
  }
}

int SoundBuffersAnyPlaying() {
  for (const SoundBuffer& b : gSlots)
    if (b.used && b.voice.playing) return 1;
  return 0;
}

SoundBuffer* CreateSoundBuffer(uint32_t bytes, uint32_t rate) {
  if (!gAttached || bytes < 2 || bytes > kSoundBufferMaxBytes || (bytes & 1) || rate < kSoundFrequencyMin ||
      rate > kSoundFrequencyMax)
    return nullptr;
  SoundBuffer* slot = nullptr;
  for (SoundBuffer& b : gSlots)
    if (!b.used) {
      slot = &b;
      break;
    }
  if (slot == nullptr) return nullptr;
  // Allocated before the lock is taken, so the callback does not wait for it; the trailing ()
  // zeroes the samples, which makes a new buffer silent.
  auto* live = new (std::nothrow) int16_t[bytes / 2]();
  auto* shadow = new (std::nothrow) int16_t[bytes / 2]();
  if (live == nullptr || shadow == nullptr) {
    delete[] live;
    delete[] shadow;
    return nullptr;
  }
  CallLock lock;
  slot->live = live;
  slot->shadow = shadow;
  slot->bytes = bytes;
  slot->volume = 0;
  slot->pan = 0;
  slot->voice = MixVoice{live, bytes / 2, 0, rate, kUnityGain, kUnityGain, 0, 0, 0, kUnityGain, kUnityGain, 0, nullptr};
  slot->used = 1;
  return slot;
}

void ReleaseSoundBuffer(SoundBuffer* buffer) {
  if (!Valid(buffer)) return;
  int16_t *live, *shadow;
  {
    // The slot lets go of its memory under the lock and the arrays are deleted after it, so no mix
    // can still be reading them.
    CallLock lock;
    buffer->used = 0;
    buffer->voice.playing = 0;
    live = buffer->live;
    shadow = buffer->shadow;
    buffer->live = buffer->shadow = nullptr;
    buffer->voice.samples = nullptr;
    buffer->voice.consume = nullptr;
  }
  delete[] live;
  delete[] shadow;
}

int LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
                    void** region2, uint32_t* bytes2) {
  if (!Valid(buffer) || offset >= buffer->bytes || bytes == 0 || bytes > buffer->bytes) return 0;
  auto* base = reinterpret_cast<uint8_t*>(buffer->shadow);
  // With 1000 bytes, offset 800 and 300 asked for, the first region gets 200 and the second the
  // other 100 from the start.
  const uint32_t first = bytes < buffer->bytes - offset ? bytes : buffer->bytes - offset;
  *region1 = base + offset;
  *bytes1 = first;
  *region2 = first < bytes ? base : nullptr;
  *bytes2 = bytes - first;
  return 1;
}

int UnlockSoundBuffer(SoundBuffer* buffer, void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) {
  if (!Valid(buffer)) return 0;
  CallLock lock;
  // A single & runs both calls, so the second region is published even when the first is refused.
  return Publish(buffer, region1, bytes1) & Publish(buffer, region2, bytes2);
}

int PlaySoundBuffer(SoundBuffer* buffer, int looping) {
  if (!Valid(buffer)) return 0;
  CallLock lock;
  buffer->voice.looping = looping ? 1 : 0;
  // Cleared only on a start from rest; playing a buffer that already plays just updates its
  // looping.
  if (!buffer->voice.playing) buffer->voice.sounded = 0;
  buffer->voice.playing = 1;
  return 1;
}

int StopSoundBuffer(SoundBuffer* buffer) {
  if (!Valid(buffer)) return 0;
  CallLock lock;
  buffer->voice.playing = 0;
  return 1;
}

int SetSoundBufferStreaming(SoundBuffer* buffer, int on) {
  if (!Valid(buffer)) return 0;
  CallLock lock;
  // The mixer is pointed at the live samples only, so the shadow keeps what was written.
  buffer->voice.consume = on ? buffer->live : nullptr;
  return 1;
}

int SetSoundBufferPosition(SoundBuffer* buffer, uint32_t byteOffset) {
  if (!Valid(buffer) || byteOffset >= buffer->bytes) return 0;
  CallLock lock;
  // The sample index sits in the upper 32 bits, the fraction below: byte 7 becomes sample 3, read
  // back as byte 6.
  buffer->voice.position = static_cast<uint64_t>(byteOffset / 2) << 32;
  return 1;
}

int GetSoundBufferPosition(SoundBuffer* buffer, uint32_t* byteOffset) {
  if (!Valid(buffer)) return 0;
  CallLock lock;
  *byteOffset = static_cast<uint32_t>(buffer->voice.position >> 32) * 2;
  return 1;
}

int GetSoundBufferStatus(SoundBuffer* buffer, uint32_t* status) {
  if (!Valid(buffer)) return 0;
  CallLock lock;
  *status = buffer->voice.playing ? kSoundStatusPlaying : 0;
  return 1;
}

int SetSoundBufferVolume(SoundBuffer* buffer, int32_t hundredthsOfDb) {
  if (!Valid(buffer) || hundredthsOfDb < kSoundVolumeMin || hundredthsOfDb > kSoundVolumeMax) return 0;
  CallLock lock;
  buffer->volume = hundredthsOfDb;
  // Gains come from volume and pan together, so a change to either works out both channels again.
  ApplyGains(buffer);
  return 1;
}

int SetSoundBufferPan(SoundBuffer* buffer, int32_t pan) {
  if (!Valid(buffer) || pan < kSoundPanLeft || pan > kSoundPanRight) return 0;
  CallLock lock;
  buffer->pan = pan;
  ApplyGains(buffer);
  return 1;
}

int SetSoundBufferFrequency(SoundBuffer* buffer, uint32_t hz) {
  if (!Valid(buffer) || hz < kSoundFrequencyMin || hz > kSoundFrequencyMax) return 0;
  CallLock lock;
  buffer->voice.frequency = hz;
  return 1;
}

// No lock here: volume and pan lie outside the voice, which is all of the buffer that MixVoiceInto
// is given.
int GetSoundBufferVolume(SoundBuffer* buffer, int32_t* hundredthsOfDb) {
  if (!Valid(buffer)) return 0;
  *hundredthsOfDb = buffer->volume;
  return 1;
}

int GetSoundBufferPan(SoundBuffer* buffer, int32_t* pan) {
  if (!Valid(buffer)) return 0;
  *pan = buffer->pan;
  return 1;
}

int GetSoundBufferFrequency(SoundBuffer* buffer, uint32_t* hz) {
  if (!Valid(buffer)) return 0;
  *hz = buffer->voice.frequency;
  return 1;
}
