// The sound device's contract on every backend: buffers and their limits, locks over a wrap, settings kept when refused, play cursors on the device's clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "contract/probe.h"
#include "platform/platform.h"
#include "platform/sound_device.h"

namespace {

// The device is opened for each case and closed after; without one, the no-device contract.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SoundDeviceOpen()) {
      EXPECT_EQ(SoundDeviceOpen(), 1) << "opening an open device";
      ASSERT_EQ(SoundDeviceIsOpen(), 1);
      return;
    }
    ASSERT_FALSE(ProbeSoundExpected()) << "no sound device on a run that gives " << ProbeName() << " one";
    EXPECT_EQ(SoundDeviceIsOpen(), 0);
    EXPECT_EQ(CreateSoundBuffer(2048, 22050), nullptr);
    GTEST_SKIP() << ProbeName() << " found no sound device: it runs silent";
  }
  void TearDown() override {
    SoundDeviceClose();
    SoundDeviceClose();  // harmless when closed
  }
  // Waits until `done` or 5 s; the ms waited.
  template <typename Done>
  uint32_t WaitFor(Done done) {
    const uint32_t start = PlatformTicks();
    while (!done() && PlatformTicks() - start < 5000) PlatformWaitUntil(PlatformTicks(), 5);
    return PlatformTicks() - start;
  }
  static uint32_t Status(SoundBuffer* b) {
    uint32_t s = 99;
    EXPECT_EQ(GetSoundBufferStatus(b, &s), 1);
    return s;
  }
  static uint32_t Cursor(SoundBuffer* b) {
    uint32_t c = 0xFFFFFFFF;
    EXPECT_EQ(GetSoundBufferPosition(b, &c), 1);
    return c;
  }
  // Fills the buffer with a quiet square wave.
  static void Fill(SoundBuffer* b, uint32_t bytes) {
    void *r1, *r2;
    uint32_t n1, n2;
    ASSERT_EQ(LockSoundBuffer(b, 0, bytes, &r1, &n1, &r2, &n2), 1);
    auto* s = static_cast<int16_t*>(r1);
    for (uint32_t i = 0; i < n1 / 2; ++i) s[i] = (i / 50) % 2 ? 500 : -500;
    ASSERT_EQ(UnlockSoundBuffer(b, r1, n1, r2, n2), 1);
  }
};

TEST_F(Sound, BuffersAreMadeWithinTheirLimits) {
  struct Case {
    uint32_t bytes, rate;
    bool made;
  } cases[] = {{2, 22050, true},     {0, 22050, false},   {3, 22050, false},    {4096, 99, false},
               {4096, 100, true},    {4096, 200000, true}, {4096, 200001, false},
               {kSoundBufferMaxBytes + 1, 22050, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes at " << c.rate << " Hz");
    SoundBuffer* b = CreateSoundBuffer(c.bytes, c.rate);
    EXPECT_EQ(b != nullptr, c.made);
    if (!b) continue;
    int32_t volume = 1, pan = 1;
    uint32_t hz = 0;
    EXPECT_EQ(GetSoundBufferVolume(b, &volume), 1);
    EXPECT_EQ(GetSoundBufferPan(b, &pan), 1);
    EXPECT_EQ(GetSoundBufferFrequency(b, &hz), 1);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(pan, 0);
    EXPECT_EQ(hz, c.rate);
    EXPECT_EQ(Status(b), 0u);
    EXPECT_EQ(Cursor(b), 0u);
    ReleaseSoundBuffer(b);
  }
  ReleaseSoundBuffer(nullptr);
  // Every slot taken: none more until one is given back.
  std::vector<SoundBuffer*> all;
  for (int i = 0; i < kSoundBufferSlots; ++i) {
    all.push_back(CreateSoundBuffer(64, 22050));
    ASSERT_NE(all.back(), nullptr) << "slot " << i;
  }
  EXPECT_EQ(CreateSoundBuffer(64, 22050), nullptr);
  ReleaseSoundBuffer(all.back());
  all.back() = CreateSoundBuffer(64, 22050);
  EXPECT_NE(all.back(), nullptr);
  for (SoundBuffer* b : all) ReleaseSoundBuffer(b);
}

TEST_F(Sound, ALockOverTheEndWrapsToTheStart) {
  SoundBuffer* b = CreateSoundBuffer(1000, 22050);
  ASSERT_NE(b, nullptr);
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_EQ(LockSoundBuffer(b, 900, 300, &r1, &n1, &r2, &n2), 1);
  EXPECT_EQ(n1, 100u);
  EXPECT_EQ(n2, 200u);
  EXPECT_EQ(static_cast<char*>(r1) - static_cast<char*>(r2), 900);
  EXPECT_EQ(UnlockSoundBuffer(b, r1, n1, r2, n2), 1);
  ASSERT_EQ(LockSoundBuffer(b, 0, 1000, &r1, &n1, &r2, &n2), 1);
  EXPECT_EQ(n1, 1000u);
  EXPECT_EQ(r2, nullptr);
  EXPECT_EQ(n2, 0u);
  EXPECT_EQ(UnlockSoundBuffer(b, r1, n1, r2, n2), 1);
  char foreign[16];
  EXPECT_EQ(UnlockSoundBuffer(b, foreign, sizeof foreign, nullptr, 0), 0);
  for (auto [offset, bytes] : {std::pair<uint32_t, uint32_t>{1000, 1}, {0, 0}, {0, 1001}, {5000, 10}}) {
    SCOPED_TRACE(testing::Message() << bytes << " bytes from " << offset);
    EXPECT_EQ(LockSoundBuffer(b, offset, bytes, &r1, &n1, &r2, &n2), 0);
  }
  ReleaseSoundBuffer(b);
}

// A setter given a value out of its range says so and keeps the setting it had.
TEST_F(Sound, RefusedSettingsKeepTheOldOnes) {
  SoundBuffer* b = CreateSoundBuffer(4096, 22050);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(SetSoundBufferVolume(b, -1234), 1);
  ASSERT_EQ(SetSoundBufferPan(b, 2500), 1);
  ASSERT_EQ(SetSoundBufferFrequency(b, 44100), 1);
  EXPECT_EQ(SetSoundBufferVolume(b, 1), 0);
  EXPECT_EQ(SetSoundBufferVolume(b, -10001), 0);
  EXPECT_EQ(SetSoundBufferPan(b, 10001), 0);
  EXPECT_EQ(SetSoundBufferPan(b, -10001), 0);
  EXPECT_EQ(SetSoundBufferFrequency(b, 99), 0);
  EXPECT_EQ(SetSoundBufferFrequency(b, 200001), 0);
  int32_t volume = 0, pan = 0;
  uint32_t hz = 0;
  GetSoundBufferVolume(b, &volume);
  GetSoundBufferPan(b, &pan);
  GetSoundBufferFrequency(b, &hz);
  EXPECT_EQ(volume, -1234);
  EXPECT_EQ(pan, 2500);
  EXPECT_EQ(hz, 44100u);
  EXPECT_EQ(SetSoundBufferVolume(b, kSoundVolumeMin), 1);
  EXPECT_EQ(SetSoundBufferPan(b, kSoundPanRight), 1);
  EXPECT_EQ(SetSoundBufferFrequency(b, kSoundFrequencyMax), 1);
  // The cursor moves to a whole sample below the size, or not at all.
  EXPECT_EQ(SetSoundBufferPosition(b, 1001), 1);
  EXPECT_EQ(Cursor(b), 1000u);
  EXPECT_EQ(SetSoundBufferPosition(b, 4096), 0);
  EXPECT_EQ(Cursor(b), 1000u);
  ReleaseSoundBuffer(b);
}

// Played once, a buffer sounds on the device's clock, not at once (a device mixes some way
// ahead of what is heard: under Wine about 150 ms), then stops with its cursor back at 0.
TEST_F(Sound, APlayedBufferSoundsOnTheDevicesClockAndEnds) {
  constexpr uint32_t kRate = 22050, kBytes = kRate * 2;  // one second
  SoundBuffer* b = CreateSoundBuffer(kBytes, kRate);
  ASSERT_NE(b, nullptr);
  Fill(b, kBytes);
  ASSERT_EQ(PlaySoundBuffer(b, 0), 1);
  const uint32_t start = PlatformTicks();
  EXPECT_EQ(Status(b) & kSoundStatusPlaying, kSoundStatusPlaying);
  PlatformWaitUntil(start, 300);
  EXPECT_EQ(Status(b) & kSoundStatusPlaying, kSoundStatusPlaying) << "a second of sound was over in 300 ms";
  const uint32_t early = Cursor(b);
  EXPECT_GT(early, 0u);
  EXPECT_LT(early, kBytes);
  WaitFor([&] { return (Status(b) & kSoundStatusPlaying) == 0; });
  EXPECT_EQ(Status(b) & kSoundStatusPlaying, 0u) << "still playing after 5 s";
  EXPECT_EQ(Cursor(b), 0u);
  ReleaseSoundBuffer(b);
}

// Looping, it goes on past its end; stopped, its cursor stays where it stopped.
TEST_F(Sound, ALoopingBufferGoesOnAndStopsWhereItIs) {
  constexpr uint32_t kRate = 22050, kBytes = kRate / 10 * 2;  // 100 ms
  SoundBuffer* b = CreateSoundBuffer(kBytes, kRate);
  ASSERT_NE(b, nullptr);
  Fill(b, kBytes);
  ASSERT_EQ(PlaySoundBuffer(b, 1), 1);
  const uint32_t start = PlatformTicks();
  uint32_t last = Cursor(b), wraps = 0;
  while (PlatformTicks() - start < 450) {
    PlatformWaitUntil(PlatformTicks(), 10);
    const uint32_t now = Cursor(b);
    wraps += now < last;
    last = now;
  }
  EXPECT_EQ(Status(b) & kSoundStatusPlaying, kSoundStatusPlaying);
  EXPECT_GE(wraps, 2u);
  ASSERT_EQ(StopSoundBuffer(b), 1);
  EXPECT_EQ(Status(b) & kSoundStatusPlaying, 0u);
  const uint32_t stopped = Cursor(b);
  PlatformWaitUntil(PlatformTicks(), 100);
  EXPECT_EQ(Cursor(b), stopped);
  EXPECT_EQ(stopped % 2, 0u);
  ReleaseSoundBuffer(b);
}

// Closing the device ends every buffer: their handles answer nothing, new ones are refused.
TEST_F(Sound, ClosingReleasesEveryBuffer) {
  SoundBuffer* b = CreateSoundBuffer(4096, 22050);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(PlaySoundBuffer(b, 1), 1);
  SoundDeviceClose();
  EXPECT_EQ(SoundDeviceIsOpen(), 0);
  uint32_t status = 0;
  EXPECT_EQ(GetSoundBufferStatus(b, &status), 0);
  EXPECT_EQ(PlaySoundBuffer(b, 0), 0);
  EXPECT_EQ(CreateSoundBuffer(4096, 22050), nullptr);
  ASSERT_EQ(SoundDeviceOpen(), 1) << "the device could not be opened again";
}

}  // namespace
