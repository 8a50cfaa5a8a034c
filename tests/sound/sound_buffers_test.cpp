// Tests of the platform sound buffers and the software mixer on the headless backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/mixer.h"
#include "platform/sound_device.h"

namespace {

// These tests drive platform sound buffers on a headless device and check exact numbers: cursor
// positions in bytes, or samples of the captured mix. Fixture tests fill a buffer, play it, step
// playback with HeadlessAdvance and then read the result. The device runs at 22050 Hz, so a buffer
// at that rate gives one output frame per sample, which the expected frame counts rely on. The
// mixer tests skip the device and call the mixing functions directly on hand-built voices.
class SoundBuffers : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    HeadlessAudioSetRate(22050);
    // A fatal failure in SetUp makes gtest skip the test body, so no fixture test runs without an
    // open device.
    ASSERT_EQ(SoundDeviceOpen(), 1);
  }
  void TearDown() override { SoundDeviceClose(); }

  // A buffer holding `samples` at `rate`.
  SoundBuffer* Filled(const std::vector<int16_t>& samples, uint32_t rate) {
    // Sizes are in bytes, two per sample. An empty vector would ask for 0 bytes, for which
    // CreateSoundBuffer returns null, so callers pass at least one sample.
    SoundBuffer* b = CreateSoundBuffer(static_cast<uint32_t>(samples.size() * 2), rate);
    void *r1, *r2;
    uint32_t n1, n2;
    // EXPECT rather than ASSERT, because ASSERT returns from a void function only and this helper
    // returns a pointer. Locking the whole length from offset 0 does not wrap, so the first region
    // holds every sample and the second needs no copy.
    EXPECT_EQ(LockSoundBuffer(b, 0, static_cast<uint32_t>(samples.size() * 2), &r1, &n1, &r2, &n2), 1);
    std::memcpy(r1, samples.data(), n1);
    EXPECT_EQ(UnlockSoundBuffer(b, r1, n1, r2, n2), 1);
    return b;
  }
};

TEST_F(SoundBuffers, SettersRejectOutOfRangeValuesAndKeepTheOldOne) {
  SoundBuffer* b = CreateSoundBuffer(64, 22050);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(SetSoundBufferVolume(b, -1298), 1);
  ASSERT_EQ(SetSoundBufferPan(b, 2000), 1);
  ASSERT_EQ(SetSoundBufferFrequency(b, 11025), 1);
  struct Case {
    // The setters take different integer types; captureless lambdas bring them to one function
    // pointer type, and int64_t holds both the negative values and the frequencies.
    int (*set)(SoundBuffer*, int64_t);
    int64_t value;
    int accepted;
  } cases[] = {
      {[](SoundBuffer* x, int64_t v) { return SetSoundBufferVolume(x, int32_t(v)); }, 1, 0},
      {[](SoundBuffer* x, int64_t v) { return SetSoundBufferVolume(x, int32_t(v)); }, -10001, 0},
      {[](SoundBuffer* x, int64_t v) { return SetSoundBufferPan(x, int32_t(v)); }, 16666, 0},
      {[](SoundBuffer* x, int64_t v) { return SetSoundBufferPan(x, int32_t(v)); }, -10001, 0},
      {[](SoundBuffer* x, int64_t v) { return SetSoundBufferFrequency(x, uint32_t(v)); }, 99, 0},
      {[](SoundBuffer* x, int64_t v) { return SetSoundBufferFrequency(x, uint32_t(v)); }, 200001, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.set(b, c.value), c.accepted) << c.value;
  int32_t volume, pan;
  uint32_t hz;
  GetSoundBufferVolume(b, &volume);
  GetSoundBufferPan(b, &pan);
  GetSoundBufferFrequency(b, &hz);
  // Read after all six refused calls, so a refusal that stored or clamped its value would show
  // here.
  EXPECT_EQ(volume, -1298);
  EXPECT_EQ(pan, 2000);
  EXPECT_EQ(hz, 11025u);
  // The limits themselves are accepted.
  EXPECT_EQ(SetSoundBufferVolume(b, -10000), 1);
  EXPECT_EQ(SetSoundBufferPan(b, 10000), 1);
  EXPECT_EQ(SetSoundBufferFrequency(b, 200000), 1);
  EXPECT_EQ(SetSoundBufferFrequency(b, 100), 1);
  // Bad sizes and rates make no buffer.
  EXPECT_EQ(CreateSoundBuffer(0, 22050), nullptr);
  // 63 bytes would end in half a 16-bit sample; 99 Hz is one below the lowest accepted rate.
  EXPECT_EQ(CreateSoundBuffer(63, 22050), nullptr);
  EXPECT_EQ(CreateSoundBuffer(64, 99), nullptr);
}

TEST_F(SoundBuffers, LockWrapsIntoTwoRegions) {
  SoundBuffer* b = CreateSoundBuffer(16, 22050);
  void *r1, *r2;
  uint32_t n1, n2;
  // Bytes 12 to 15 form the first region and bytes 0 to 3 the second, so the first pointer lies 12
  // bytes above the second.
  ASSERT_EQ(LockSoundBuffer(b, 12, 8, &r1, &n1, &r2, &n2), 1);
  EXPECT_EQ(n1, 4u);
  EXPECT_EQ(n2, 4u);
  EXPECT_EQ(static_cast<uint8_t*>(r1) - static_cast<uint8_t*>(r2), 12);
  ASSERT_EQ(LockSoundBuffer(b, 0, 16, &r1, &n1, &r2, &n2), 1);
  EXPECT_EQ(n1, 16u);
  EXPECT_EQ(r2, nullptr);
  EXPECT_EQ(n2, 0u);
  // An offset equal to the size is refused, not wrapped to 0, and a length above the size is
  // refused even from offset 0.
  EXPECT_EQ(LockSoundBuffer(b, 16, 2, &r1, &n1, &r2, &n2), 0);
  EXPECT_EQ(LockSoundBuffer(b, 0, 17, &r1, &n1, &r2, &n2), 0);
}

TEST_F(SoundBuffers, OnceStopsAtTheEndAndLoopingWraps) {
  // 2205 samples at 22050 Hz last 100 ms.
  SoundBuffer* once = Filled(std::vector<int16_t>(2205, 1000), 22050);
  SoundBuffer* loop = Filled(std::vector<int16_t>(2205, 1000), 22050);
  PlaySoundBuffer(once, 0);
  PlaySoundBuffer(loop, 1);
  HeadlessAdvance(50);
  uint32_t pos, status;
  GetSoundBufferPosition(once, &pos);
  EXPECT_EQ(pos, 2 * 1102u);  // 50 ms at 22050 Hz: 1102 samples
  HeadlessAdvance(100);
  GetSoundBufferStatus(once, &status);
  EXPECT_EQ(status & kSoundStatusPlaying, 0u);
  // Reaching the end rewinds the cursor to 0 as well as clearing the playing bit.
  GetSoundBufferPosition(once, &pos);
  EXPECT_EQ(pos, 0u);
  GetSoundBufferStatus(loop, &status);
  EXPECT_EQ(status & kSoundStatusPlaying, kSoundStatusPlaying);
  GetSoundBufferPosition(loop, &pos);
  EXPECT_EQ(pos, 2 * (3307u - 2205u));  // 150 ms = 3307 samples, wrapped once
  // Stop keeps the cursor; a frequency change moves it at the new rate.
  StopSoundBuffer(loop);
  HeadlessAdvance(100);
  uint32_t after;
  GetSoundBufferPosition(loop, &after);
  EXPECT_EQ(after, pos);
  SetSoundBufferPosition(loop, 0);
  SetSoundBufferFrequency(loop, 11025);
  PlaySoundBuffer(loop, 1);
  HeadlessAdvance(40);
  GetSoundBufferPosition(loop, &pos);
  EXPECT_EQ(pos, 2 * 441u);  // 40 ms at 11025 Hz
}

TEST(MixerGains, FollowDecibelsOfVolumeAndPan) {
  // Volume and pan are hundredths of a decibel, and pan lowers the opposite side only. For -2000
  // with pan 1000, left gets -30 dB (0.0316) and right -20 dB (0.1).
  struct Case {
    int32_t volume, pan;
    double left, right;
  } cases[] = {{0, 0, 1.0, 1.0},          {-600, 0, 0.501, 0.501}, {0, 2000, 0.1, 1.0},
               {0, -2000, 1.0, 0.1},      {-2000, 1000, 0.0316, 0.1}, {-10000, 0, 0.0, 0.0},
               {0, 10000, 0.0, 1.0}};
  for (const Case& c : cases) {
    int32_t l, r;
    MixerGains(c.volume, c.pan, &l, &r);
    EXPECT_NEAR(l / 65536.0, c.left, 0.001) << c.volume << " " << c.pan;
    EXPECT_NEAR(r / 65536.0, c.right, 0.001) << c.volume << " " << c.pan;
  }
  int32_t l, r;
  MixerGains(0, 0, &l, &r);
  EXPECT_EQ(l, kUnityGain);  // unity is exact, so a full-volume sound passes bit for bit
}

TEST(Mixer, ResamplesLinearlyAndClipsTheSum) {
  const int16_t ramp[4] = {0, 1000, 2000, 3000};
  // At 11025 Hz into 22050 Hz the voice moves half a sample per frame, so 0, 1000 gives 0, 500,
  // 1000. The eighth frame lies halfway between 3000 and silence, hence 1500.
  MixVoice v{ramp, 4, 0, 11025, kUnityGain, kUnityGain / 2, 1, 0, 0, kUnityGain, kUnityGain / 2, 0, nullptr};
  int32_t accum[2 * 8] = {};
  MixVoiceInto(&v, accum, 8, 22050);
  const int32_t expectedLeft[8] = {0, 500, 1000, 1500, 2000, 2500, 3000, 1500};  // then toward 0 at the end
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(accum[2 * f], expectedLeft[f]) << f;
    EXPECT_EQ(accum[2 * f + 1], expectedLeft[f] / 2) << f;
  }
  EXPECT_EQ(v.playing, 0);  // played once to its end

  const int16_t loud[1] = {30000};
  MixVoice a{loud, 1, 0, 22050, kUnityGain, kUnityGain, 1, 1, 0, kUnityGain, kUnityGain, 0, nullptr};
  MixVoice b{loud, 1, 0, 22050, kUnityGain, kUnityGain, 1, 1, 0, kUnityGain, kUnityGain, 0, nullptr};
  // The 32-bit accumulator holds the full 60000; only ClipMix brings it down to 16 bits.
  int32_t sum[2] = {};
  MixVoiceInto(&a, sum, 1, 22050);
  MixVoiceInto(&b, sum, 1, 22050);
  int16_t out[2];
  ClipMix(sum, out, 1);
  EXPECT_EQ(out[0], 32767);
  const int32_t low[2] = {-70000, 12};
  ClipMix(low, out, 1);
  EXPECT_EQ(out[0], -32768);
  EXPECT_EQ(out[1], 12);
}

TEST_F(SoundBuffers, CaptureHoldsTheMixOfEveryPlayingBuffer) {
  SoundBuffer* a = Filled(std::vector<int16_t>(441, 1000), 22050);
  SoundBuffer* b = Filled(std::vector<int16_t>(441, 300), 22050);
  // Captured samples alternate left and right, so the left holds 1000 alone and the right 1000 +
  // 300.
  SetSoundBufferPan(b, 10000);  // right only
  HeadlessAudioStartCapture();
  PlaySoundBuffer(a, 0);
  PlaySoundBuffer(b, 0);
  HeadlessAdvance(30);  // 661 frames: 441 of sound, then silence
  const std::vector<int16_t>& pcm = HeadlessAudioCaptured();
  ASSERT_EQ(pcm.size(), 2 * 661u);
  EXPECT_EQ(pcm[0], 1000);
  EXPECT_EQ(pcm[1], 1300);
  EXPECT_EQ(pcm[2 * 439], 1000);
  EXPECT_EQ(pcm[2 * 441], 0);
  EXPECT_EQ(pcm[2 * 660 + 1], 0);
}

TEST_F(SoundBuffers, AVolumeStepOnASoundingBufferRampsOverFiveMilliseconds) {
  SoundBuffer* b = Filled(std::vector<int16_t>(64, 10000), 22050);
  ASSERT_EQ(SetSoundBufferVolume(b, -600), 1);  // before it sounds: at once
  HeadlessAudioStartCapture();
  PlaySoundBuffer(b, 1);
  HeadlessAdvance(10);
  const size_t before = HeadlessAudioCaptured().size() / 2;
  EXPECT_EQ(HeadlessAudioCaptured()[0], 5011);  // -6 dB
  ASSERT_EQ(SetSoundBufferVolume(b, 0), 1);
  HeadlessAdvance(20);
  const std::vector<int16_t>& pcm = HeadlessAudioCaptured();
  ASSERT_GT(pcm.size() / 2, before + 200);
  // The level climbs in small steps over 110 frames (5 ms at 22050 Hz), then holds at unity.
  int largestStep = 0;
  for (size_t f = before; f < before + 110; ++f) largestStep = std::max(largestStep, pcm[2 * f] - pcm[2 * f - 2]);
  EXPECT_GT(pcm[2 * (before + 55)], 6500);
  EXPECT_LT(pcm[2 * (before + 55)], 8500);
  EXPECT_LE(largestStep, 60);
  EXPECT_EQ(pcm[2 * (before + 110)], 10000);
  EXPECT_EQ(pcm[2 * (before + 200) + 1], 10000);

  // Set right after Play, before anything of it was mixed: at once too.
  SoundBuffer* late = Filled(std::vector<int16_t>(64, 10000), 22050);
  StopSoundBuffer(b);
  HeadlessAudioStartCapture();
  PlaySoundBuffer(late, 1);
  ASSERT_EQ(SetSoundBufferVolume(late, -600), 1);
  HeadlessAdvance(10);
  EXPECT_EQ(HeadlessAudioCaptured()[0], 5011);
}

TEST_F(SoundBuffers, TheLimiterPassesFullScaleBitForBitAndNeverClipsASum) {
  // A full-scale tone alone passes untouched; thirteen half-scale ones together are held below
  // full scale without a flat top, and a sound after them plays at unity again.
  std::vector<int16_t> tone(2205);
  for (size_t k = 0; k < tone.size(); ++k) tone[k] = int16_t(std::lround(32767 * std::sin(k * 0.0855)));
  std::vector<int16_t> half(tone.size());
  // Thirteen of these in phase peak near 213000, about 6.5 times full scale.
  for (size_t k = 0; k < tone.size(); ++k) half[k] = int16_t(tone[k] / 2);
  SoundBuffer* full = Filled(tone, 22050);
  HeadlessAudioStartCapture();
  PlaySoundBuffer(full, 0);
  HeadlessAdvance(100);
  for (size_t k = 0; k < tone.size(); ++k) ASSERT_EQ(HeadlessAudioCaptured()[2 * k], tone[k]) << k;

  // Under a quiet looping hum, which shows the limiter's gain all along.
  SoundBuffer* hum = Filled(std::vector<int16_t>(64, 1000), 22050);
  std::vector<SoundBuffer*> many;
  for (int i = 0; i < 13; ++i) many.push_back(Filled(half, 22050));
  PlaySoundBuffer(hum, 1);
  HeadlessAdvance(10);
  // Capture starts again here so that frame 0 is the first frame of the burst.
  HeadlessAudioStartCapture();
  for (SoundBuffer* b : many) PlaySoundBuffer(b, 0);
  HeadlessAdvance(400);
  const std::vector<int16_t>& pcm = HeadlessAudioCaptured();
  ASSERT_GE(pcm.size(), 2 * 8000u);
  int peak = 0;
  // This covers both channels of the 2205 burst frames.
  for (size_t k = 0; k < 2 * tone.size(); ++k) peak = std::max(peak, std::abs(int(pcm[k])));
  EXPECT_LE(peak, kLimiterCeiling);
  EXPECT_GT(peak, kLimiterCeiling - 400);  // limited, not silenced
  // Just after the burst the hum is still held down; 200 ms later it is whole again.
  EXPECT_LT(pcm[2 * (tone.size() + 10)], 900);
  EXPECT_EQ(pcm[2 * (tone.size() + 4410)], 1000);
}

TEST_F(SoundBuffers, TheLimiterHearsEachChannel) {
  // Thirteen half-scale tones panned hard to one side sum far past full scale in that channel
  // alone: it is held at the ceiling, never clipped, and the silent channel stays silent.
  std::vector<int16_t> half(2205);
  for (size_t k = 0; k < half.size(); ++k) half[k] = int16_t(std::lround(16383 * std::sin(k * 0.0855)));
  for (const int pan : {-10000, 10000}) {
    SCOPED_TRACE(pan);
    const int loud = pan > 0 ? 1 : 0;  // stereo frames hold left, then right
    std::vector<SoundBuffer*> many;
    for (int i = 0; i < 13; ++i) {
      many.push_back(Filled(half, 22050));
      ASSERT_EQ(SetSoundBufferPan(many.back(), pan), 1);
    }
    HeadlessAudioStartCapture();
    for (SoundBuffer* b : many) PlaySoundBuffer(b, 0);
    HeadlessAdvance(400);  // the burst, and the gain back at unity before the next side
    const std::vector<int16_t>& pcm = HeadlessAudioCaptured();
    ASSERT_GE(pcm.size(), 2 * half.size());
    int peak = 0, other = 0;
    for (size_t f = 0; f < half.size(); ++f) {
      peak = std::max(peak, std::abs(int(pcm[2 * f + loud])));
      other = std::max(other, std::abs(int(pcm[2 * f + 1 - loud])));
    }
    EXPECT_LE(peak, kLimiterCeiling);
    EXPECT_GT(peak, kLimiterCeiling - 400);
    EXPECT_LT(other, 8);
    for (SoundBuffer* b : many) ReleaseSoundBuffer(b);
  }
}

// A plain TEST, since the fixture's SetUp requires the device to open.
TEST(SoundDevice, WithoutADeviceNothingOpensAndNoBufferIsMade) {
  HeadlessReset();
  HeadlessAudioSetAvailable(false);
  EXPECT_EQ(SoundDeviceOpen(), 0);
  EXPECT_EQ(CreateSoundBuffer(64, 22050), nullptr);
  SoundBuffer* none = nullptr;
  uint32_t status = 7;
  EXPECT_EQ(GetSoundBufferStatus(none, &status), 0);
  SoundDeviceClose();
  // Availability is global to the process, so it is put back for the tests that follow.
  HeadlessAudioSetAvailable(true);
}

}  // namespace
