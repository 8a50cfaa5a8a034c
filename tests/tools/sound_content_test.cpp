// Tests of the generated sounds (levels, edges, loop joins, determinism) and of tavro-pack's sound commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/platform.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "sound/kvag.h"
#include "sound_measure.h"
#include "support/default_data.h"
#include "support/sound_fixtures.h"
#include "support/temp_data.h"

namespace {

const char* const kSoundGenerators[] = {"sound-effects", "sound-locations", "sound-ambience-a", "sound-ambience-b",
                                        "music-jazz",    "music-waltz",     "music-blues",      "music-lounge"};
constexpr uint32_t kHalfBytesMono = 8192;  // source bytes in one stream half (mono)

std::string Tool(const char* name) { return std::string(TAVRO_BINARY_DIR) + "/" + name; }

// Runs the sound generators into `out`, side by side as the tool does; true when all succeed.
bool BuildSounds(const std::string& out) {
  std::string cmd = "fail=0; pids=''; for g in";
  for (const char* g : kSoundGenerators) cmd += std::string(" ") + g;
  cmd += "; do '" + Tool("tavro-mkdata") + "' --out '" + out + "' --only $g & pids=\"$pids $!\"; done; "
         "for p in $pids; do wait $p || fail=1; done; exit $fail";
  return std::system(cmd.c_str()) == 0;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads a sound the way the game does (WAVs through the game's import first) and decodes it.
PcmSound LoadAsGame(const std::string& dataPath, bool stereoAllowed, uint32_t* dataBytes) {
  std::string path = dataPath;
  if (path.size() > 4 && path.substr(path.size() - 4) == ".wav") {
    ConvertWavToKvag(path.c_str(), "data\\sounds\\converted.zbx");
    path = "data\\sounds\\converted.zbx";
  }
  PcmSound s;
  SoundBlock* block = ReadSoundFile(path.c_str());
  if (!block) return s;
  KvagHeader h = ReadKvagHeader(block);
  *dataBytes = h.dataLength;
  s.rate = int(h.rate);
  const uint8_t* data = block + kKvagHeaderSize;
  if (h.stereo) {
    EXPECT_TRUE(stereoAllowed) << dataPath;
    s.ch.assign(2, std::vector<int16_t>(h.dataLength));
    AdpcmState hi{0, 0}, lo{0, 0};
    DecodeAdpcmStereo(data, s.ch[1].data(), s.ch[0].data(), int(h.dataLength), &hi, &lo);
  } else {
    s.ch.assign(1, std::vector<int16_t>(size_t(h.dataLength) * 2));
    AdpcmState st{0, 0};
    DecodeAdpcmMono(data, s.ch[0].data(), int(h.dataLength) * 2, &st);
  }
  FreeBlock(&block);
  return s;
}

// RMS in dBFS of one frequency band per one-second window: low (< 150 Hz), mid (300 Hz..2 kHz)
// and high (> 5 kHz, where the cymbals and shakers are), from cascaded one-pole filters on the mono mix.
struct Bands { std::vector<double> low, mid, high; };
Bands BandLevels(const PcmSound& s) {
  auto coef = [&](double hz) { return 1.0 - std::exp(-2 * M_PI * hz / s.rate); };
  double kl = coef(150), km1 = coef(300), km2 = coef(2000), kh = coef(5000);
  double l1 = 0, l2 = 0, a1 = 0, a2 = 0, b1 = 0, b2 = 0, h1 = 0, h2 = 0;
  Bands out;
  double el = 0, em = 0, eh = 0;
  size_t win = size_t(s.rate);
  auto db = [&](double e) { return 10 * std::log10(e / double(win) + 1e-30); };
  for (size_t i = 0; i < s.Frames(); ++i) {
    double x = 0;
    for (auto& c : s.ch) x += c[i] / 32768.0;
    x /= double(s.ch.size());
    l1 += kl * (x - l1); l2 += kl * (l1 - l2);
    a1 += km2 * (x - a1); a2 += km2 * (a1 - a2);
    b1 += km1 * (x - b1); b2 += km1 * (b1 - b2);
    h1 += kh * (x - h1); h2 += kh * ((x - h1) - h2);
    double hi = (x - h1) - h2, mid = a2 - b2;
    el += l2 * l2; em += mid * mid; eh += hi * hi;
    if ((i + 1) % win == 0) {
      out.low.push_back(db(el)); out.mid.push_back(db(em)); out.high.push_back(db(eh));
      el = em = eh = 0;
    }
  }
  return out;
}

class SoundContentTest : public TempDataTest {};

enum class Kind { Effect, Sting, Spot, Jingle, Ambience, Music };

TEST_F(SoundContentTest, EverySoundIsCleanEvenAndLoopsWithoutAClick) {
  ASSERT_NO_FATAL_FAILURE(MakeDefaultData());

  struct Case { std::string path; Kind kind; double minSec, maxSec; };
  std::vector<Case> cases = {
      {"select.vag", Kind::Effect, 0.03, 0.15}, {"shuffle.vag", Kind::Effect, 0.5, 2.0},
      {"deal.vag", Kind::Effect, 0.05, 0.3},    {"menu.vag", Kind::Effect, 0.1, 1.0},
      {"pound.vag", Kind::Effect, 0.1, 0.6},    {"pour.vag", Kind::Effect, 0.5, 2.5},
      {"envir/rain.vag", Kind::Ambience, 20, 60}, {"envir/fire.vag", Kind::Ambience, 20, 60},
      {"envir/night.wav", Kind::Ambience, 20, 60}, {"envir/room.vag", Kind::Ambience, 20, 60},
      {"envir/wind.vag", Kind::Ambience, 20, 60}, {"envir/crickets.vag", Kind::Ambience, 20, 60},
      {"themes/jazz.vag", Kind::Music, 60, 120}, {"themes/waltz.vag", Kind::Music, 60, 120},
      {"themes/blues.vag", Kind::Music, 60, 120}, {"themes/lounge.wav", Kind::Music, 60, 120},
  };
  for (const char* loc : {"01", "02", "03", "21", "22", "23"}) {
    std::string p = std::string("loc") + loc + "_";
    cases.push_back({p + "fx7.vag", Kind::Sting, 0.2, 2.0});
    cases.push_back({p + "fx8.vag", Kind::Sting, 0.2, 1.2});
    cases.push_back({p + "fx9.vag", Kind::Sting, 0.2, 1.2});
    cases.push_back({p + "win.vag", Kind::Jingle, 2.0, 8.0});
    cases.push_back({p + "over.vag", Kind::Jingle, 2.0, 8.0});
    cases.push_back({p + "spot1.vag", Kind::Spot, 0.3, 5.0});
    cases.push_back({p + "spot2.vag", Kind::Spot, 0.3, 5.0});
  }

  std::printf("%-22s %7s %8s %8s %6s %6s %8s\n", "file", "seconds", "peak dB", "RMS dB", "first", "last", "join dB");
  std::vector<double> musicLevels, effectLevels;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string dataPath = "data\\sounds\\" + c.path;
    for (auto& ch : dataPath)
      if (ch == '/') ch = '\\';
    uint32_t dataBytes = 0;
    PcmSound s = LoadAsGame(dataPath, c.kind == Kind::Music, &dataBytes);
    ASSERT_GT(s.Frames(), 0u) << "missing or empty";
    EXPECT_EQ(s.rate, 22050);
    SoundLevels l = MeasureSound(s);
    std::printf("%-22s %7.2f %8.2f %8.2f %6d %6d %8.2f\n", c.path.c_str(), l.seconds, l.peakDb, l.loudRmsDb,
                l.firstSample, l.lastSample, l.joinLevelDiffDb);
    EXPECT_GE(l.seconds, c.minSec);
    EXPECT_LE(l.seconds, c.maxSec);
    // No clipping: peaks stay below -1 dBFS after the game's own decoder.
    EXPECT_LT(l.peakDb, -1.0);
    // Every sound starts and ends at rest, so starting or cutting it does not click.
    EXPECT_LT(l.firstSample, 100);
    EXPECT_LT(l.lastSample, 100);
    switch (c.kind) {
      case Kind::Effect: case Kind::Sting: case Kind::Spot:
        EXPECT_EQ(s.ch.size(), 1u);
        EXPECT_GT(l.loudRmsDb, -27.0);
        EXPECT_LT(l.loudRmsDb, -18.0);
        effectLevels.push_back(l.loudRmsDb);
        break;
      case Kind::Jingle:
        // Longer than one stream half, or the music keeper would cut it off at once.
        EXPECT_GT(dataBytes, kHalfBytesMono);
        EXPECT_EQ(s.Frames() % 16384, 0u);
        EXPECT_NEAR(l.loudRmsDb, -16.0, 2.0);
        EXPECT_LT(l.tailRmsDb, -50.0);
        break;
      case Kind::Ambience:
        // Whole halves: the stream stops right at the end of the data and restarts from the top.
        EXPECT_EQ(s.Frames() % 16384, 0u);
        // Just under the music's -16 dBFS: the ambience row plays at the music's level.
        EXPECT_GT(l.loudRmsDb, -20.0);
        EXPECT_LT(l.loudRmsDb, -15.0);
        // The loop joins at an even level.
        EXPECT_LT(std::fabs(l.joinLevelDiffDb), 2.0);
        break;
      case Kind::Music: {
        EXPECT_EQ(s.ch.size(), 2u);
        EXPECT_EQ(s.Frames() % 16384, 0u);
        EXPECT_NEAR(l.loudRmsDb, -16.0, 1.5);
        // The track ends in silence and starts from it, so the restart joins two quiet points.
        EXPECT_LT(l.headRmsDb, -50.0);
        EXPECT_LT(l.tailRmsDb, -50.0);
        musicLevels.push_back(l.loudRmsDb);
        // Bass, middle and top all carry sound through the track: bass line, melody and
        // harmony, drums (a broken part or a silent stretch shows up here).
        Bands b = BandLevels(s);
        int lowOk = 0, midOk = 0, highOk = 0, n = 0;
        for (size_t w = 1; w + 4 < b.low.size(); ++w, ++n) {
          lowOk += b.low[w] > -42;
          midOk += b.mid[w] > -36;
          highOk += b.high[w] > -64;
        }
        EXPECT_GE(lowOk, n * 9 / 10);
        EXPECT_GE(midOk, n * 9 / 10);
        EXPECT_GE(highOk, n * 9 / 10);
        break;
      }
    }
  }
  auto spread = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
  };
  EXPECT_LT(spread(musicLevels), 2.0);
  EXPECT_LT(spread(effectLevels), 8.0);

  // The same bytes on every run.
  ASSERT_TRUE(BuildSounds(Root() + "/again"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(ReadAll(Root() + "/data/sounds/" + c.path) == ReadAll(Root() + "/again/sounds/" + c.path));
  }
}

// The generated streams played through the game's own stream rows, keepers and mixer (headless):
// where a pass ends and the next goes on from the start, there is no gap and the output must not jump.
class StreamLoopTest : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    HeadlessReset();
    PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
    HeadlessAudioSetRate(22050);
    SoundInit();
  }
  void TearDown() override {
    SoundShutdown();
    FreeAllBlocks();
    TempDataTest::TearDown();
  }
};

TEST_F(StreamLoopTest, MusicAndAmbienceLoopWithoutAGapOrAClick) {
  ASSERT_EQ(SoundInitialised, 1);
  ASSERT_NO_FATAL_FAILURE(MakeDefaultData());
  struct Case { const char* file; const char* working; int row; };
  for (Case c : {Case{"data\\sounds\\themes\\jazz.vag", kThemeWorkingCopy, 0},
                 Case{"data\\sounds\\envir\\rain.vag", kAmbienceWorkingCopy, 1},
                 Case{"data\\sounds\\envir\\night.wav", kAmbienceWorkingCopy, 1}}) {
    SCOPED_TRACE(c.file);
    std::string f = c.file;
    if (f.substr(f.size() - 4) == ".wav") ConvertWavToKvag(c.file, c.working);
    else ASSERT_EQ(CopyDataFile(c.file, c.working), 1);
    SoundBlock* block = ReadSoundFile(c.working);
    ASSERT_NE(block, nullptr);
    KvagHeader h = ReadKvagHeader(block);
    const size_t frames = h.stereo ? h.dataLength : size_t(h.dataLength) * 2;
    FreeBlock(&block);
    StopAllStreams();
    HeadlessAudioStartCapture();
    // Main-loop frames of 33 ms with both keepers, over one pass and two seconds of the next.
    const int passFrames = int(frames * 1000 / 22050 / 33) + 60;
    for (int i = 0; i < passFrames; ++i) {
      HeadlessAdvance(33);
      if (c.row == 0) KeepThemePlaying(kThemeWorkingCopy, 0);
      else KeepAmbiencePlaying(kAmbienceWorkingCopy, 1);
      SoundUpdate();
    }
    const std::vector<int16_t> out = HeadlessAudioCaptured();
    HeadlessAudioStopCapture();
    const size_t n = out.size() / 2;
    size_t start = 0;
    while (start < n && out[2 * start] == 0 && out[2 * start + 1] == 0) ++start;
    ASSERT_LT(start + frames + 22050, n) << "the second pass was not captured";
    // Largest step between neighbouring output samples near the join and over the first pass.
    auto maxStep = [&](size_t a, size_t b) {
      int m = 0;
      for (size_t i = std::max<size_t>(a, 1); i < b && i < n; ++i)
        for (int ch = 0; ch < 2; ++ch) m = std::max(m, std::abs(out[2 * i + ch] - out[2 * (i - 1) + ch]));
      return m;
    };
    const size_t join = start + frames;
    // Silence between the passes: the row goes on from the start of its data at once.
    size_t restart = join;
    while (restart < n && out[2 * restart] == 0 && out[2 * restart + 1] == 0) ++restart;
    double gapMs = double(restart - join) * 1000.0 / 22050;
    // Within 10 ms of where the sound stops and where it starts again.
    int atJoin = std::max(maxStep(join - 220, join + 220), maxStep(restart - 220, restart + 220));
    int body = maxStep(start + 22050, join - 22050);
    std::printf("%s: pass %.2f s, gap %.1f ms, largest step at the join %d, in the body %d\n", c.file,
                double(frames) / 22050, gapMs, atJoin, body);
    EXPECT_LE(gapMs, 2.0);
    EXPECT_LT(atJoin, 1200);
    EXPECT_LT(atJoin, body / 4);
  }
}

TEST_F(StreamLoopTest, ADealOfThirteenCardsOverMusicAndRainNeverClips) {
  ASSERT_EQ(SoundInitialised, 1);
  ASSERT_NO_FATAL_FAILURE(MakeDefaultData());
  ASSERT_EQ(CopyDataFile("data\\sounds\\themes\\jazz.vag", kThemeWorkingCopy), 1);
  ASSERT_EQ(CopyDataFile("data\\sounds\\envir\\rain.vag", kAmbienceWorkingCopy), 1);
  LoadEffects();
  ASSERT_NE(EffectTable[3].sound, nullptr);
  auto frame = [] {
    HeadlessAdvance(33);
    KeepThemePlaying(kThemeWorkingCopy, 0);
    KeepAmbiencePlaying(kAmbienceWorkingCopy, 1);
    SoundUpdate();
  };
  for (int i = 0; i < 30; ++i) frame();
  // The click and one deal sound per turned card, all in one frame, at the default levels.
  HeadlessAudioStartCapture();
  PlayEffect(1, EffectsLevel, EffectsLevel);
  for (int i = 0; i < 13; ++i) PlayEffect(3, EffectsLevel, EffectsLevel);
  for (int i = 0; i < 30; ++i) frame();
  std::vector<int16_t> out = HeadlessAudioCaptured();
  HeadlessAudioStopCapture();
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
  std::printf("13 deals over music and rain: peak %d\n", peak);
  EXPECT_LT(peak, 32767);

  // One deal sound alone is heard as it is decoded, no quieter.
  StopAllStreams();
  for (int i = 0; i < 30; ++i) SoundUpdate(), HeadlessAdvance(33);
  uint32_t bytes = 0;
  const PcmSound deal = LoadAsGame("data\\sounds\\deal.vag", false, &bytes);
  ASSERT_GT(bytes, 0u);
  HeadlessAudioStartCapture();
  PlayEffect(3, EffectsLevel, EffectsLevel);
  HeadlessAdvance(int(deal.ch[0].size() * 1000 / 11025) + 50);
  out = HeadlessAudioCaptured();
  HeadlessAudioStopCapture();
  const std::vector<int16_t>& pcm = deal.ch[0];
  ASSERT_EQ(deal.rate, 22050);
  ASSERT_GE(out.size(), 2 * pcm.size());
  size_t exact = 0;
  for (size_t k = 0; k < pcm.size(); ++k) exact += out[2 * k] == pcm[k] && out[2 * k + 1] == pcm[k];
  EXPECT_EQ(exact, pcm.size());
}

class PackSoundTest : public TempDataTest {};

TEST_F(PackSoundTest, ConvertsBothWaysAndRefusesWhatTheGameCannotPlay) {
  std::vector<int16_t> tone = Sine(4000, 440, 22050, 12000);
  WriteTestFile("plain.wav", WavImage(1, 22050, tone));
  // A WAV with a LIST chunk between fmt and data: the game's import would misread it.
  WriteTestFile("listed.wav", WavImageCustom(1, 22050, 16, PcmBytes(tone), "", std::string("LIST\x04\0\0\0abcd", 12)));
  WriteTestFile("eight.wav", WavImageCustom(1, 22050, 8, std::string(400, '\x80')));
  WriteTestFile("junk.wav", "not a sound");
  WriteTestFile("short.vag", "KVAG\x10\0");
  auto run = [&](const std::string& args) {
    return std::system(("cd '" + Root() + "' && '" + Tool("tavro-pack") + "' " + args + " >/dev/null 2>&1").c_str());
  };
  EXPECT_EQ(run("wav2kvag plain.wav plain.vag"), 0);
  EXPECT_EQ(run("wav2kvag listed.wav listed.vag"), 0);
  // Both give exactly what the game's own import makes of the plain file.
  std::string plainWav = ReadTestFile("plain.wav");
  std::vector<uint8_t> wav(plainWav.begin(), plainWav.end()), kvag(KvagSizeForWav(wav.data(), uint32_t(wav.size())));
  kvag.resize(ConvertWavImage(wav.data(), uint32_t(wav.size()), kvag.data(), uint32_t(kvag.size())));
  EXPECT_EQ(ReadTestFile("plain.vag"), std::string(kvag.begin(), kvag.end()));
  EXPECT_EQ(ReadTestFile("listed.vag"), ReadTestFile("plain.vag"));

  // Back to WAV: the decoded tone follows the original within ADPCM error.
  ASSERT_EQ(run("kvag2wav plain.vag back.wav"), 0);
  std::string back = ReadTestFile("back.wav");
  PcmSound decoded;
  std::string err;
  ASSERT_TRUE(ParseWav16(std::vector<uint8_t>(back.begin(), back.end()), &decoded, &err)) << err;
  EXPECT_EQ(decoded.rate, 22050);
  ASSERT_EQ(decoded.Frames(), tone.size());
  double errSum = 0;
  for (size_t i = 200; i < tone.size(); ++i) errSum += std::fabs(double(decoded.ch[0][i]) - tone[i]);
  EXPECT_LT(errSum / double(tone.size() - 200), 300.0);

  struct Bad { const char* args; };
  for (Bad b : {Bad{"wav2kvag eight.wav out1.vag"}, Bad{"wav2kvag junk.wav out2.vag"}, Bad{"wav2kvag missing.wav"},
                Bad{"kvag2wav missing.vag x.wav"}, Bad{"kvag2wav plain.vag"}, Bad{"kvag2wav short.vag y.wav"},
                Bad{"soundinfo missing.vag"}}) {
    SCOPED_TRACE(b.args);
    EXPECT_NE(run(b.args), 0);
  }
  EXPECT_EQ(ReadTestFile("out1.vag"), "");
  // The loop is measured in what the game's own stream code mixes: it goes round without a gap.
  EXPECT_EQ(std::system(("cd '" + Root() + "' && '" + Tool("tavro-pack") + "' soundinfo plain.vag plain.wav > info.txt").c_str()), 0);
  const std::string info = ReadTestFile("info.txt");
  size_t loops = 0;
  for (size_t at = 0; (at = info.find("the game loops it after a gap of 0 frames (0.0 ms", at)) != std::string::npos; ++at) ++loops;
  EXPECT_EQ(loops, 2u) << info;

  // The default output name drops the file name's extension only, never a folder name's part.
  WriteTestFile("dir.v1/track", plainWav);
  WriteTestFile("dir.v1/song.take2.wav", plainWav);
  EXPECT_EQ(run("wav2kvag dir.v1/track"), 0);
  EXPECT_EQ(run("wav2kvag dir.v1/song.take2.wav"), 0);
  EXPECT_EQ(ReadTestFile("dir.v1/track.vag"), ReadTestFile("plain.vag"));
  EXPECT_EQ(ReadTestFile("dir.v1/song.take2.vag"), ReadTestFile("plain.vag"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Root()) / "dir.vag"));
}

}  // namespace
