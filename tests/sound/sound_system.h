// Shared fixture of the sound tests: a temporary data folder, a headless window and sound on.
#pragma once
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/blocks.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "support/sound_fixtures.h"
#include "support/temp_data.h"

class SoundSystemTest : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    HeadlessReset();
    PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
    HeadlessAudioSetRate(22050);
    SoundInit();
    ASSERT_EQ(SoundInitialised, 1);
  }
  void TearDown() override {
    SoundShutdown();
    FreeEffects();
    FreeAllBlocks();
    TempDataTest::TearDown();
  }
  // Writes a mono KVAG of `bytes` ADPCM bytes (a sine) at 22050 Hz; returns its decoded PCM.
  std::vector<int16_t> WriteMonoSound(const std::string& relPath, int bytes, double hz = 440.0) {
    const std::vector<uint8_t> data = EncodeMono(Sine(2 * bytes, hz, 22050, 9000.0));
    WriteTestFile(relPath, KvagImage(data, 22050, 0));
    return DecodeMono(data);
  }
  // One main-loop frame of sound: 33 ms pass, then the per-frame service.
  void Frame(bool keepers = false) {
    HeadlessAdvance(33);
    if (keepers) {
      KeepThemePlaying(kThemeWorkingCopy, 0);
      KeepAmbiencePlaying(kAmbienceWorkingCopy, 1);
    }
    SoundUpdate();
  }
};
