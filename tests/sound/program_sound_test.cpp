// The whole program on the headless backend: what a player hears from start-up through the overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "display/display.h"
#include "shell/app.h"
#include "support/game_fixture.h"
#include "support/sound_fixtures.h"

namespace {

class ProgramSound : public TempDataTest {
 protected:
  [[noreturn]] void Run(const std::string& script) {
    WriteTestFile("session.txt", script);
    InstallAppHooks();
    char a0[] = "tavro-headless", a1[] = "session.txt", a2[] = "-G1";
    char* argv[] = {a0, a1, a2, nullptr};
    TavroMain(3, argv);
    std::_Exit(3);
  }
  // The captured left channel.
  std::vector<int16_t> ReadCapture(const std::string& relPath) {
    const std::string wav = ReadTestFile(relPath);
    std::vector<int16_t> left;
    for (size_t k = 44; k + 3 < wav.size(); k += 4) {
      int16_t s;
      std::memcpy(&s, wav.data() + k, 2);
      left.push_back(s);
    }
    return left;
  }
};

// Amplitude of the `hz` component of samples [from, from + n) at 22050 Hz (Goertzel).
double ToneAmplitude(const std::vector<int16_t>& x, size_t from, size_t n, double hz) {
  const double w = 2 * M_PI * hz / 22050, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t k = from; k < from + n; ++k) {
    const double s0 = x[k] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return 2 * std::sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / n;
}

TEST_F(ProgramSound, ThemeAndAmbienceNeverStopAndTheMenuEffectSoundsAtOnce) {
  WriteGameData();
  // The theme falls back to the default track; it lasts 0.9 s, so the keeper restarts it.
  WriteTestFile("data/sounds/themes/jazz.vag", KvagImage(EncodeMono(Sine(19845, 330.0, 22050, 9000.0)), 22050, 0));
  WriteTestFile("data/sounds/envir/envir.zbx", KvagImage(EncodeMono(Sine(88200, 600.0, 22050, 9000.0)), 22050, 0));
  WriteTestFile("data/sounds/menu.vag", KvagImage(EncodeMono(Sine(3308, 1500.0, 22050, 9000.0)), 22050, 0));
  SetEnv("TAVRO_AUDIO_CAPTURE", (Root() + "/capture.wav").c_str());
  // The overlay opens with the menu effect; Escape at frame 40 closes it with the effect again.
  EXPECT_EXIT(Run("@frame 40 key 27 down\n@frame 41 key 27 up\n@frame 110 close\n"), ::testing::ExitedWithCode(1), "");
  SetEnv("TAVRO_AUDIO_CAPTURE", nullptr);
  const std::vector<int16_t> heard = ReadCapture("capture.wav");
  ASSERT_GT(heard.size(), 22050u * 2);  // 110 frames at 33 ms (the overlay is paced as play): about 3.6 s

  const size_t window = 2205;  // 100 ms
  std::string effect;
  for (size_t from = 0; from + window <= heard.size(); from += window) {
    // Music (-13 dB) and ambience (-13 dB) in every window after the first frames.
    if (from >= window) {
      EXPECT_GT(ToneAmplitude(heard, from, window, 330.0), 600.0) << "theme at " << from / 22050.0 << " s";
      EXPECT_GT(ToneAmplitude(heard, from, window, 600.0), 1000.0) << "ambience at " << from / 22050.0 << " s";
    }
    effect += ToneAmplitude(heard, from, window, 1500.0) > 3000.0 ? 'E' : '.';
  }
  // The effect opens the overlay in the first window and sounds again when it closes.
  EXPECT_EQ(effect[0], 'E') << effect;
  const size_t second = effect.find("E", effect.find('.'));
  ASSERT_NE(second, std::string::npos) << effect;
  EXPECT_EQ(effect.find('E', effect.find('.', second)), std::string::npos) << effect;
  EXPECT_NEAR(second * 0.1, 40 * kModalFrameMs / 1000.0, 0.15) << effect;
}

}  // namespace
