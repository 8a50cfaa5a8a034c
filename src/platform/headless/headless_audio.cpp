// Headless sound output: the mixer runs lazily on the virtual clock; the output can be captured.
#include "platform/headless/headless_audio.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mixer.h"
#include "platform/platform.h"
#include "platform/sound_device.h"

namespace {

// Stands in for a sound device by mixing on demand instead of on a thread. HeadlessAudioCatchUp
// turns the ticks passed since its last run into a frame count and pulls that many from
// SoundBuffersMix, keeping them if a capture runs. The functions share one AudioState;
// SoundDeviceOpen restarts its counters and hands the catch-up to the sound buffers as a callback.
// Capture changes and closing catch up first, so output already due falls on the correct side of
// the change.
struct AudioState {
  uint32_t requestedRate = 22050;
  bool available = true;
  bool open = false;
  bool inCatchUp = false;
  uint32_t rate = 22050;
  uint32_t lastTick = 0;
  uint64_t elapsedMs = 0;    // virtual time since the device opened
  uint64_t mixedFrames = 0;  // frames mixed since the device opened
  bool capturing = false;
  std::vector<int16_t> captured;
  std::string capturePath;   // TAVRO_AUDIO_CAPTURE: written when the device closes
};

AudioState& A() {
  static AudioState state;
  return state;
}

constexpr int kChunkFrames = 1024;
int16_t gChunk[2 * kChunkFrames];

void CatchUpLock() { HeadlessAudioCatchUp(); }

}  // namespace

void HeadlessAudioSetRate(uint32_t rate) {
  // A rate out of range is ignored and the earlier request stays.
  if (rate >= kSoundFrequencyMin && rate <= kSoundFrequencyMax) A().requestedRate = rate;
}

uint32_t HeadlessAudioRate() { return A().rate; }

void HeadlessAudioSetAvailable(bool available) { A().available = available; }

void HeadlessAudioCatchUp() {
  AudioState& a = A();
  // The flag makes a nested call return at once, so mixing cannot re-enter itself.
  if (!a.open || a.inCatchUp) return;
  a.inCatchUp = true;
  const uint32_t now = PlatformTicks();
  // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const uint32_t delta = now - a.lastTick;
  a.lastTick = now;
  // A clock that went backwards (a reset between tests) adds nothing.
  if (delta < 0x80000000u) a.elapsedMs += delta;
  // Computed from the total time so that rounding does not pile up: at 22050 Hz, 1000 steps of 1
  // ms reach 22050 frames, where 22 per step would give 22000.
  const uint64_t target = a.elapsedMs * a.rate / 1000;
  const size_t captureLimit = static_cast<size_t>(a.rate) * 600 * 2;
  while (a.mixedFrames < target) {
    const uint64_t remaining = target - a.mixedFrames;
    const int frames = remaining < kChunkFrames ? static_cast<int>(remaining) : kChunkFrames;
    if (!a.capturing && !SoundBuffersAnyPlaying()) {
      // Silent time counts as mixed, or the next sound would start with a backlog. During a
      // capture silence is mixed too, which keeps the recording's timing.
      a.mixedFrames = target;  // nothing sounds and nobody listens
      break;
    }
    SoundBuffersMix(gChunk, frames);
    if (a.capturing) {
      a.captured.insert(a.captured.end(), gChunk, gChunk + 2 * frames);
      if (a.captured.size() >= captureLimit) a.capturing = false;
    }
    a.mixedFrames += frames;
  }
  a.inCatchUp = false;
}

void HeadlessAudioStartCapture() {
  // Runs before the flag is set, so frames due earlier stay out of the new recording.
  HeadlessAudioCatchUp();
  A().captured.clear();
  A().capturing = true;
}

void HeadlessAudioStopCapture() {
  HeadlessAudioCatchUp();
  A().capturing = false;
}

const std::vector<int16_t>& HeadlessAudioCaptured() {
  HeadlessAudioCatchUp();
  return A().captured;
}

bool HeadlessAudioWriteWav(const char* path) {
  const std::vector<int16_t>& pcm = HeadlessAudioCaptured();
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const uint32_t rate = A().rate;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  auto put32 = [&](uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto put16 = [&](uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the data
  // header. 100 frames give 400 data bytes and 436 here.
  put32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(16);
  put16(1);
  put16(2);
  put32(rate);
  put32(rate * 4);
  put16(4);
  put16(16);
  std::fwrite("data", 1, 4, f);
  put32(dataBytes);
  for (int16_t s : pcm) put16(static_cast<uint16_t>(s));
  const bool ok = std::ferror(f) == 0;
  // fclose stands first so the file is closed even after a failed write; its result also covers
  // the final flush.
  return std::fclose(f) == 0 && ok;
}

int SoundDeviceOpen() {
  AudioState& a = A();
  if (a.open) return 1;
  if (!a.available) return 0;
  a.open = true;
  a.rate = a.requestedRate;
  a.lastTick = PlatformTicks();
  a.elapsedMs = 0;
  a.mixedFrames = 0;
  a.capturing = false;
  a.captured.clear();
  SoundBuffersAttach(SoundBackend{a.rate, CatchUpLock, nullptr});
  if (const char* path = std::getenv("TAVRO_AUDIO_CAPTURE"); path && *path) {
    a.capturePath = path;
    HeadlessAudioStartCapture();
  }
  return 1;
}

void SoundDeviceClose() {
  AudioState& a = A();
  if (!a.open) return;
  HeadlessAudioCatchUp();
  if (!a.capturePath.empty()) {
    // Has to come before open is cleared, because the writer catches up once more and that does
    // nothing on a closed device.
    HeadlessAudioWriteWav(a.capturePath.c_str());
    a.capturePath.clear();
  }
  SoundBuffersDetach();
  a.open = false;
  a.capturing = false;
}

int SoundDeviceIsOpen() { return A().open; }
