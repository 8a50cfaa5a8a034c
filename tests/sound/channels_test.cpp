// Tests of the effect channels and stream rows, heard through the headless capture.
#include <gtest/gtest.h>

#include "platform/sound_device.h"
#include "sound_system.h"

namespace {

TEST(SoundLevels, AttenuationAndPanFromLevels) {
  const int attenuation[][2] = {{16384, 0}, {14256, -1298}, {10638, -3507}, {0, -9998}, {4096, -7500}};
  for (const auto& c : attenuation) EXPECT_EQ(LevelToAttenuation(c[0]), c[1]) << c[0];
  const int pans[][3] = {{8000, 8000, 0},      {16384, 8192, 2000},  {8192, 16384, -2000}, {16384, 0, 10000},
                         {0, 300, -10000},     {16384, 1000, 16666}, {1000, 16384, -16666}, {16384, 10, 10000},
                         {10, 16384, -10000}};
  for (const auto& c : pans) EXPECT_EQ(LevelsToPan(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

class Channels : public SoundSystemTest {};

TEST_F(Channels, EffectPanVolumeAndPitchReachTheBuffers) {
  WriteMonoSound("data/sounds/a.vag", 4000);
  WriteTestFile("data/sounds/d.vag", KvagImage(std::vector<uint8_t>(100, 0x11), 0, 0));
  SoundBlock* a = LoadSoundFile("data\\sounds\\a.vag");
  SoundBlock* d = LoadSoundFile("data\\sounds\\d.vag");
  PlaySoundBlock(a, 3, 16384, 8192, 512, 0);
  const SoundChannel& ch = SoundChannels[3];
  ASSERT_EQ(ch.state, ChannelState::Effect);
  int32_t pan, volume;
  uint32_t hz;
  GetSoundBufferPan(ch.mainBuffer, &pan);
  GetSoundBufferVolume(ch.mainBuffer, &volume);
  GetSoundBufferFrequency(ch.mainBuffer, &hz);
  EXPECT_EQ(pan, 2000);
  EXPECT_EQ(volume, 0);
  EXPECT_EQ(hz, 11025u);  // pitch 512 halves the file's rate
  // Ratio 6 per cent gives pan 16666, which the buffer refuses: the old pan stays.
  SetChannelPan(16384, 1000, 3);
  GetSoundBufferPan(ch.mainBuffer, &pan);
  EXPECT_EQ(pan, 2000);
  SetChannelPitch(1024, 3);
  GetSoundBufferFrequency(ch.mainBuffer, &hz);
  EXPECT_EQ(hz, 22050u);
  // Rate 0 plays effects at 11025 Hz.
  PlaySoundBlock(d, 4, 14256, 14256, 1024, 0);
  GetSoundBufferFrequency(SoundChannels[4].mainBuffer, &hz);
  GetSoundBufferVolume(SoundChannels[4].mainBuffer, &volume);
  EXPECT_EQ(hz, 11025u);
  EXPECT_EQ(volume, -1298);
  // A stereo effect plays as two buffers: high nibbles on the main one, panned apart.
  WriteTestFile("data/sounds/st.vag", KvagImage({0x70, 0x0F}, 22050, 1));
  SoundBlock* st = LoadSoundFile("data\\sounds\\st.vag");
  HeadlessAudioStartCapture();
  PlaySoundBlock(st, 5, 16384, 16384, 1024, 0);
  ASSERT_NE(SoundChannels[5].pairBuffer, nullptr);
  int32_t pairPan;
  GetSoundBufferPan(SoundChannels[5].mainBuffer, &pan);
  GetSoundBufferPan(SoundChannels[5].pairBuffer, &pairPan);
  EXPECT_EQ(pan, 1000);
  EXPECT_EQ(pairPan, -1000);
  StopSoundBuffer(SoundChannels[3].mainBuffer);
  StopSoundBuffer(SoundChannels[4].mainBuffer);
  HeadlessAdvance(10);
  const std::vector<int16_t>& heard = HeadlessAudioCaptured();
  // Right: main (11, 13) at 0 dB plus pair (0, -11) at -10 dB; left the other way round.
  EXPECT_EQ(heard[1], 11);
  EXPECT_EQ(heard[3], 13 - 4);
  EXPECT_EQ(heard[0], 3);
  EXPECT_EQ(heard[2], 4 - 11);
  FreeBlock(&a);
  FreeBlock(&d);
  FreeBlock(&st);
}

TEST_F(Channels, EffectSoundsAtOnceAndIsReapedAtItsEndOrOnFocusLoss) {
  const std::vector<int16_t> pcm = WriteMonoSound("data/sounds/select.vag", 3000);
  LoadEffect("data\\sounds\\select.vag", 1);
  HeadlessAudioStartCapture();
  EXPECT_EQ(PlayEffect(1, EffectsLevel, EffectsLevel), 0);
  EXPECT_EQ(SoundChannels[0].state, ChannelState::Effect);
  HeadlessAdvance(100);
  const std::vector<int16_t>& heard = HeadlessAudioCaptured();
  ASSERT_EQ(heard.size(), 2 * 2205u);
  for (size_t k = 0; k < 2205; ++k) ASSERT_EQ(heard[2 * k], pcm[k]) << k;  // full level is bit exact
  // 6000 samples last 272 ms: still there after 100 ms, gone at the first update after the end.
  SoundUpdate();
  EXPECT_EQ(SoundChannels[0].state, ChannelState::Effect);
  HeadlessAdvance(200);
  SoundUpdate();
  EXPECT_EQ(SoundChannels[0].state, ChannelState::Free);
  EXPECT_EQ(SoundChannels[0].mainBuffer, nullptr);

  // Focus loss stops and releases a sounding effect; none starts while inactive.
  PlayEffect(1, EffectsLevel, EffectsLevel);
  HeadlessSetFocus(false);
  EXPECT_EQ(IsChannelBusy(0), 1);
  SoundUpdate();
  EXPECT_EQ(SoundChannels[0].state, ChannelState::Free);
  EXPECT_EQ(SoundChannels[0].mainBuffer, nullptr);
  PlayEffect(1, EffectsLevel, EffectsLevel);
  EXPECT_EQ(SoundChannels[0].state, ChannelState::Free);
}

TEST_F(Channels, AllSixteenChannelsBusyPlaysNothing) {
  WriteMonoSound("data/sounds/long.vag", 22050);  // 2 s
  LoadEffect("data\\sounds\\long.vag", 7);
  for (int c = 0; c < kEffectChannels; ++c) {
    EXPECT_EQ(PlayEffect(7, EffectsLevel, EffectsLevel), c);
    HeadlessAdvance(10);
  }
  uint32_t before, after;
  GetSoundBufferPosition(SoundChannels[0].mainBuffer, &before);
  EXPECT_EQ(PlayEffect(7, EffectsLevel, EffectsLevel), 0);
  GetSoundBufferPosition(SoundChannels[0].mainBuffer, &after);
  EXPECT_EQ(after, before);  // channel 0 was not restarted
  EXPECT_EQ(PlayEffect(64, EffectsLevel, EffectsLevel), 0);
  EXPECT_EQ(PlayEffect(-1, EffectsLevel, EffectsLevel), 0);
}

// Plays row 0 from the file until it stops by itself; returns the captured output.
std::vector<int16_t> PlayStreamToEnd(int maxFrames, int* frames) {
  HeadlessAudioStartCapture();
  ServiceStream(0);
  *frames = 0;
  while (SoundStreams[0].activity == StreamActivity::Playing && *frames < maxFrames) {
    HeadlessAdvance(33);
    SoundUpdate();
    ++*frames;
  }
  return HeadlessAudioCaptured();
}

TEST_F(Channels, StreamsPlayTheirDecodedDataThroughOnceThenStop) {
  // One half or less (the data sits in the first half), a byte more, and streams across refills.
  const int sizes[] = {4000, 8192, 8193, 8192 * 3 + 4000, 8192 * 4};
  for (int bytes : sizes) {
    const std::vector<int16_t> pcm = WriteMonoSound("data/sounds/s.vag", bytes);
    StartStream("data\\sounds\\s.vag", 0);
    EXPECT_EQ(SoundStreams[0].phase, StreamPhase::StartLooping);
    EXPECT_EQ(SoundStreams[0].loop, 1);
    int frames;
    const std::vector<int16_t> heard = PlayStreamToEnd(400, &frames);
    ASSERT_EQ(SoundStreams[0].activity, StreamActivity::Idle) << bytes;
    const size_t samples = pcm.size();
    ASSERT_GE(heard.size(), 2 * samples) << bytes;
    for (size_t k = 0; k < samples; ++k) {
      ASSERT_EQ(heard[2 * k], pcm[k]) << bytes << " at " << k;
      ASSERT_EQ(heard[2 * k + 1], pcm[k]) << bytes << " at " << k;
    }
    // Silence after the data, and the row stops within a frame of its end.
    for (size_t k = 2 * samples; k < heard.size(); ++k) ASSERT_EQ(heard[k], 0) << bytes << " at " << k;
    EXPECT_LE(heard.size() / 2 - samples, 728u) << bytes;
    uint32_t status;
    GetSoundBufferStatus(SoundChannels[16].mainBuffer, &status);
    EXPECT_EQ(status & kSoundStatusPlaying, 0u);
  }
}

TEST_F(Channels, AStreamLeftUnservicedFallsSilentAndNeverRepeatsItself) {
  // Both a row that plays once and a looping one; the service stops after 0.5 s (or at once, when
  // only the first half was ever written), and 5 s of virtual time pass without it.
  struct Case {
    bool looping;
    int servicedFrames;
  } cases[] = {{false, 15}, {true, 15}, {true, 0}, {false, 40}};
  for (const Case& c : cases) {
    const std::vector<int16_t> pcm = WriteMonoSound("data/sounds/s.vag", 8192 * 8, 300.0);
    HeadlessAudioStartCapture();
    if (c.looping)
      StartLoopingStream("data\\sounds\\s.vag", 0);
    else
      StartStream("data\\sounds\\s.vag", 0);
    ServiceStream(0);
    for (int i = 0; i < c.servicedFrames; ++i) Frame();
    const size_t decoded = size_t(SoundStreams[0].consumed) * 2;
    HeadlessAdvance(5000);
    const std::vector<int16_t>& heard = HeadlessAudioCaptured();
    // What was decoded is heard once, in order; everything after it is silence.
    size_t k = 0;
    while (k < heard.size() / 2 && k < pcm.size() && heard[2 * k] == pcm[k]) ++k;
    EXPECT_GE(k, size_t(c.servicedFrames) * 727) << c.servicedFrames;
    EXPECT_LE(k, decoded) << c.servicedFrames;
    size_t loud = 0;
    for (size_t j = 2 * k; j < heard.size(); ++j) loud += heard[j] != 0;
    EXPECT_EQ(loud, 0u) << c.looping << " " << c.servicedFrames;
    HeadlessAudioStopCapture();
    StopStream(0);
  }
}

TEST_F(Channels, PauseHoldsTheCursorAndResumeGoesOn) {
  WriteMonoSound("data/sounds/p.vag", 8192 * 3);
  StartStream("data\\sounds\\p.vag", 0);
  ServiceStream(0);
  for (int i = 0; i < 10; ++i) Frame();
  PauseStreams();
  EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Paused);
  EXPECT_EQ(IsChannelBusy(16), 0);
  uint32_t held, later;
  GetSoundBufferPosition(SoundChannels[16].mainBuffer, &held);
  const uint32_t consumed = SoundStreams[0].consumed;
  for (int i = 0; i < 40; ++i) Frame();
  GetSoundBufferPosition(SoundChannels[16].mainBuffer, &later);
  EXPECT_EQ(later, held);
  EXPECT_EQ(SoundStreams[0].consumed, consumed);
  EXPECT_EQ(GetStreamStatusBits() & 1, 1);
  ResumeStreams();
  EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Playing);
  EXPECT_EQ(IsChannelBusy(16), 1);
  Frame();
  GetSoundBufferPosition(SoundChannels[16].mainBuffer, &later);
  EXPECT_NEAR(later, held + 2 * 727.65, 2.0);  // 33 ms at 22050 Hz
}

TEST_F(Channels, StereoStreamPansItsTwoBuffersApart) {
  WriteTestFile("data/sounds/st.vag", KvagImage(std::vector<uint8_t>(20000, 0x19), 22050, 1));
  StartStream("data\\sounds\\st.vag", 1);
  ServiceStream(1);
  EXPECT_EQ(SoundStreams[1].halfLength, 16384);
  SetStreamPan(16384, 8192, 1);
  int32_t mainPan, pairPan, volume;
  GetSoundBufferPan(SoundChannels[17].mainBuffer, &mainPan);
  GetSoundBufferPan(SoundChannels[17].pairBuffer, &pairPan);
  EXPECT_EQ(mainPan, 3000);
  EXPECT_EQ(pairPan, 1000);
  SetStreamVolume(16384, 12128, 1);  // mean 14256
  GetSoundBufferVolume(SoundChannels[17].pairBuffer, &volume);
  EXPECT_EQ(volume, -1298);
  EXPECT_EQ(GetStreamStatusBits(), 2);
  StopStream(1);
  EXPECT_EQ(GetStreamStatusBits(), 0);
  EXPECT_EQ(SoundChannels[17].state, ChannelState::Free);
  EXPECT_NE(SoundChannels[17].mainBuffer, nullptr);  // kept for the next start
  EXPECT_EQ(SoundStreams[1].source, nullptr);
}

TEST_F(Channels, StreamsAtRatesTheBuffersCannotPlayPlayAt22050) {
  WriteTestFile("data/sounds/fast.vag", KvagImage(std::vector<uint8_t>(9000, 0x19), 44100, 0));
  for (uint32_t rate : {500000u, 50u}) {
    SCOPED_TRACE(rate);
    WriteTestFile("data/sounds/odd.vag", KvagImage(std::vector<uint8_t>(9000, 0x19), rate, 0));
    StartStream("data\\sounds\\fast.vag", 0);  // leaves the buffers at 44100 Hz
    ServiceStream(0);
    StartStream("data\\sounds\\odd.vag", 0);
    ServiceStream(0);
    EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Playing);
    EXPECT_EQ(SoundChannels[16].baseRate, 22050u);
    uint32_t hz = 0;
    GetSoundBufferFrequency(SoundChannels[16].mainBuffer, &hz);
    EXPECT_EQ(hz, 22050u);
    GetSoundBufferFrequency(SoundChannels[16].pairBuffer, &hz);
    EXPECT_EQ(hz, 22050u);
  }
}

TEST_F(Channels, EmptyOrMissingStreamFilesLeaveTheRowIdle) {
  WriteTestFile("data/sounds/empty.vag", KvagImage({}, 22050, 0));
  for (const char* path : {"data\\sounds\\empty.vag", "data\\sounds\\none.vag"}) {
    StartStream(path, 0);
    ServiceStream(0);
    EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Idle) << path;
    EXPECT_EQ(GetStreamStatusBits(), 0) << path;
  }
}

TEST(SoundOff, WithoutADeviceNothingPlaysAndNothingBreaks) {
  HeadlessReset();
  PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
  HeadlessAudioSetAvailable(false);
  SoundInit();
  HeadlessAudioSetAvailable(true);
  EXPECT_EQ(SoundInitialised, 0);
  ASSERT_EQ(HeadlessMessageBoxes().size(), 1u);
  EXPECT_EQ(HeadlessMessageBoxes()[0], "Sound System Not Initialized");
  for (int c = 0; c < kSoundChannels; ++c) EXPECT_EQ(IsChannelBusy(c), 1);
  LoadEffects();  // shows the missing files, loads nothing
  EXPECT_EQ(PlayEffect(1, EffectsLevel, EffectsLevel), 0);
  StartStream(kThemeWorkingCopy, 0);
  ServiceStream(0);
  KeepThemePlaying(kThemeWorkingCopy, 0);
  PauseStreams();
  ResumeStreams();
  SoundUpdate();
  EXPECT_EQ(GetStreamStatusBits(), 0);
  EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Idle);
  SoundShutdown();
  FreeEffects();
}

}  // namespace
