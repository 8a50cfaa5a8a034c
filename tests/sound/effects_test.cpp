// Tests of the effect table, the keepers, the theme fallback and the music track switch.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/sound_device.h"
#include "sound_system.h"

namespace {

class Effects : public SoundSystemTest {
 protected:
  void TearDown() override {
    MusicLevel = JingleLevel = 14256;
    SoundSystemTest::TearDown();
  }
};

TEST_F(Effects, ThemeFallbackReplacesOnlyShortWorkingCopies) {
  WriteTestFile("data/sounds/themes/jazz.vag", KvagImage(std::vector<uint8_t>(3000, 0x21), 22050, 0));
  const std::string jazz = ReadTestFile("data/sounds/themes/jazz.vag");
  struct Case {
    int size;  // -1: missing
    bool replaced;
  } cases[] = {{-1, true}, {0, true}, {2047, true}, {2048, false}, {5000, false}};
  for (const Case& c : cases) {
    std::remove("data/sounds/themes/theme.zbx");
    const std::string old(c.size < 0 ? 0 : c.size, 'x');
    if (c.size >= 0) WriteTestFile("data/sounds/themes/theme.zbx", old);
    EnsureThemeFile();
    EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), c.replaced ? jazz : old) << c.size;
  }
}

TEST_F(Effects, LoadingReportsMissingFilesAndRefusesBadNumbers) {
  WriteMonoSound("data/sounds/deal.vag", 500);
  LoadEffects();
  EXPECT_EQ(MusicLevel, 14256);
  EXPECT_EQ(EffectsLevel, 16384);
  EXPECT_NE(EffectTable[3].sound, nullptr);
  EXPECT_STREQ(EffectTable[3].path, "data\\sounds\\deal.vag");
  EXPECT_EQ(EffectTable[1].sound, nullptr);
  EXPECT_EQ(EffectTable[0].path[0], 0);
  const auto& boxes = HeadlessMessageBoxes();
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0], "Sound File data\\sounds\\select.vag Not There..");
  LoadEffect("data\\sounds\\deal.vag", 64);
  LoadEffect("data\\sounds\\deal.vag", -1);
  EXPECT_EQ(HeadlessMessageBoxes().size(), 5u);
  PlayEffectAsStream(64, 0);
  PlayEffectAsStream(9, 0);  // never loaded: nothing starts
  EXPECT_EQ(GetStreamStatusBits(), 0);
}

// The first frame of the left channel where the capture stops being `pcm` played round and round
// from its first sample; the capture's length when it never does.
size_t LoopedUntil(const std::vector<int16_t>& heard, const std::vector<int16_t>& pcm) {
  const size_t frames = heard.size() / 2;
  for (size_t k = 0; k < frames; ++k)
    if (heard[2 * k] != pcm[k % pcm.size()]) return k;
  return frames;
}

// The longest run of silent frames (both channels 0) in the capture.
size_t LongestSilence(const std::vector<int16_t>& heard) {
  size_t longest = 0, run = 0;
  for (size_t k = 0; k + 1 < heard.size(); k += 2) {
    run = heard[k] == 0 && heard[k + 1] == 0 ? run + 1 : 0;
    if (run > longest) longest = run;
  }
  return longest;
}

TEST_F(Effects, KeepersLoopTheirRowsWithoutAGap) {
  MusicLevel = EnvironmentLevel = 16384;  // unity gain: the capture holds the decoded samples
  struct Case {
    const char* path;
    int row;
    int bytes;  // one or more halves, or less than one (a short sound goes round within a half)
  } cases[] = {{"data/sounds/envir/envir.zbx", 1, 8192 * 3 + 1000},
               {"data/sounds/themes/theme.zbx", 0, 8200},
               {"data/sounds/themes/theme.zbx", 0, 3000},
               {"data/sounds/themes/theme.zbx", 0, 20}};
  for (const Case& c : cases) {
    // A 200 Hz tone cut anywhere: loud up to its last sample, as rain and fire are.
    const std::vector<int16_t> pcm = WriteMonoSound(c.path, c.bytes, 200.0);
    HeadlessAudioStartCapture();
    const int frames = static_cast<int>(2.2 * pcm.size() / 728) + 2;  // over two passes
    for (int i = 0; i < frames; ++i) {
      KeepThemePlaying(kThemeWorkingCopy, 0);
      KeepAmbiencePlaying(kAmbienceWorkingCopy, 1);
      SoundUpdate();
      HeadlessAdvance(33);
    }
    const std::vector<int16_t>& heard = HeadlessAudioCaptured();
    ASSERT_GT(heard.size(), 4 * pcm.size()) << c.bytes;
    EXPECT_EQ(LoopedUntil(heard, pcm), heard.size() / 2) << c.bytes;
    EXPECT_LE(LongestSilence(heard), 44u) << c.bytes;  // 2 ms
    HeadlessAudioStopCapture();
    StopAllStreams();
    std::remove(c.path);
  }
}

TEST_F(Effects, ALoopingRowEndsWhenItsFileChangesOrGoesAndTheKeeperTakesOver) {
  MusicLevel = 16384;
  const std::vector<int16_t> first = WriteMonoSound("data/sounds/themes/theme.zbx", 8192 * 2 + 100, 330.0);
  Frame(true);
  ASSERT_EQ(GetStreamStatusBits() & 1, 1);
  // Replaced while playing: what plays goes on to its end, then the keeper starts the new file.
  const std::vector<int16_t> second = WriteMonoSound("data/sounds/themes/theme.zbx", 8192 * 2 + 300, 330.0);
  bool idle = false, restarted = false;
  for (int i = 0; i < 80 && !restarted; ++i) {
    HeadlessAdvance(33);
    SoundUpdate();
    idle = idle || !(GetStreamStatusBits() & 1);
    KeepThemePlaying(kThemeWorkingCopy, 0);
    restarted = idle && SoundStreams[0].total == 8192u * 2 + 300;
  }
  EXPECT_TRUE(restarted);
  EXPECT_GT(first.size(), 0u);
  EXPECT_GT(second.size(), 0u);
  // Removed while playing: the row ends with its data and stays idle.
  std::remove("data/sounds/themes/theme.zbx");
  for (int i = 0; i < 80; ++i) Frame(true);
  EXPECT_EQ(GetStreamStatusBits() & 1, 0);
}

#ifndef __EMSCRIPTEN__  // node's raw file system takes the milliseconds of utimensat as seconds
TEST_F(Effects, ALoopPointTellsItsFileBySizeAndTimeAlone) {
  namespace fs = std::filesystem;
  MusicLevel = 16384;  // unity gain: the capture holds the decoded samples
  const char* path = "data/sounds/themes/theme.zbx";
  const std::vector<int16_t> first = WriteMonoSound(path, 8192 * 2 + 100, 330.0);
  const fs::file_time_type old = fs::last_write_time(path) - std::chrono::hours(1);
  fs::last_write_time(path, old);
  HeadlessAudioStartCapture();
  KeepThemePlaying(kThemeWorkingCopy, 0);
  SoundUpdate();
  ASSERT_EQ(GetStreamStatusBits() & 1, 1);
  // Other bytes of the same size under the old time: a loop point that read the file would end
  // the row; going by the stamp, it goes round what it holds, over two loop points.
  WriteMonoSound(path, 8192 * 2 + 100, 500.0);
  fs::last_write_time(path, old);
  const int frames = static_cast<int>(2.2 * first.size() / 728) + 2;
  for (int i = 0; i < frames; ++i) {
    Frame();
    ASSERT_EQ(GetStreamStatusBits() & 1, 1) << "frame " << i;
  }
  const std::vector<int16_t>& heard = HeadlessAudioCaptured();
  ASSERT_GT(heard.size(), 4 * first.size());
  EXPECT_EQ(LoopedUntil(heard, first), heard.size() / 2);
  HeadlessAudioStopCapture();
  // The time moves on: the next loop point ends the row with its data and the keeper starts the
  // bytes now in the file.
  fs::last_write_time(path, fs::file_time_type::clock::now());
  bool idle = false, restarted = false;
  for (int i = 0; i < 80 && !restarted; ++i) {
    Frame();
    idle = idle || !(GetStreamStatusBits() & 1);
    KeepThemePlaying(kThemeWorkingCopy, 0);
    const std::string file = ReadTestFile(path);
    restarted = idle && SoundStreams[0].source &&
                std::memcmp(SoundStreams[0].source, file.data(), file.size()) == 0;
  }
  EXPECT_TRUE(restarted);
  // So for a version written just now: other bytes of the same size under its time go unseen,
  // and the row goes round what it loaded.
  StopAllStreams();
  WriteMonoSound(path, 8192 * 2 + 100, 330.0);
  // Set, not read back: a time read through the file system's clock need not set back exactly.
  const fs::file_time_type fresh = fs::file_time_type::clock::now();
  fs::last_write_time(path, fresh);
  HeadlessAudioStartCapture();
  KeepThemePlaying(kThemeWorkingCopy, 0);
  SoundUpdate();
  WriteMonoSound(path, 8192 * 2 + 100, 500.0);
  fs::last_write_time(path, fresh);
  for (int i = 0; i < frames; ++i) {
    Frame();
    ASSERT_EQ(GetStreamStatusBits() & 1, 1) << "frame " << i;
  }
  EXPECT_EQ(LoopedUntil(HeadlessAudioCaptured(), first), HeadlessAudioCaptured().size() / 2);
  HeadlessAudioStopCapture();
}
#endif

TEST_F(Effects, JinglesPlayWholeOnceAndGiveWayToTheMusic) {
  MusicLevel = JingleLevel = 16384;  // unity gain: the capture holds the decoded samples
  WriteMonoSound("data/sounds/themes/theme.zbx", 8200, 330.0);
  Frame(true);
  EXPECT_EQ(GetStreamStatusBits(), 1);
  int32_t volume;
  GetSoundBufferVolume(SoundChannels[16].mainBuffer, &volume);
  EXPECT_EQ(volume, LevelToAttenuation(MusicLevel));
  const int sizes[] = {9000, 8192};  // more than a half, and a sound of one half
  for (int bytes : sizes) {
    const std::vector<int16_t> jingle = WriteMonoSound("data/sounds/win.vag", bytes, 880.0);
    LoadEffect("data\\sounds\\win.vag", 10);
    StopStream(0);
    HeadlessAudioStartCapture();
    PlayEffectAsStream(10, 0);
    EXPECT_EQ(SoundStreams[0].total, uint32_t(bytes));
    bool musicBack = false;
    for (int i = 0; i < 60 && !musicBack; ++i) {
      Frame(true);
      musicBack = SoundStreams[0].total == 8200u;
    }
    EXPECT_TRUE(musicBack) << bytes;
    const std::vector<int16_t>& heard = HeadlessAudioCaptured();
    ASSERT_GE(heard.size(), 2 * jingle.size()) << bytes;
    for (size_t k = 0; k < jingle.size(); ++k) ASSERT_EQ(heard[2 * k], jingle[k]) << bytes << " " << k;
    HeadlessAudioStopCapture();
  }
}

TEST_F(Effects, TrackSwitchCopiesOrConvertsOverTheWorkingCopy) {
  const std::vector<int16_t> pcm = Sine(40000, 440.0, 22050, 8000.0);
  WriteTestFile("data/sounds/themes/song.final.wav", WavImage(1, 22050, pcm));
  WriteTestFile("data/sounds/themes/my.vague.wav", KvagImage(std::vector<uint8_t>(12000, 0x31), 22050, 0));
  WriteTestFile("data/sounds/themes/eight.wav", WavImageCustom(1, 22050, 8, std::string(30000, 'x')));

  PlayMusicTrack("song.final.wav");  // no ".vag": converted
  const std::string converted = ReadTestFile("data/sounds/themes/theme.zbx");
  ASSERT_EQ(converted.size(), size_t(kKvagHeaderSize + 20000));
  EXPECT_EQ(converted.substr(0, 4), "KVAG");
  EXPECT_EQ(SoundStreams[0].total, 20000u);
  EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Playing);

  PlayMusicTrack("my.vague.wav");  // ".vag" inside the name: copied as it is
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), ReadTestFile("data/sounds/themes/my.vague.wav"));
  EXPECT_EQ(SoundStreams[0].total, 12000u);

  PlayMusicTrack("eight.wav");  // not 16-bit: nothing written, the previous track restarts
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), ReadTestFile("data/sounds/themes/my.vague.wav"));
  EXPECT_EQ(SoundStreams[0].total, 12000u);
  EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Playing);
}

TEST_F(Effects, TrackSwitchKeepsTheAmbiencePlayingThroughThePause) {
  WriteMonoSound("data/sounds/envir/envir.zbx", 8192 * 3);
  WriteTestFile("data/sounds/themes/b.vag", KvagImage(std::vector<uint8_t>(9000, 0x31), 22050, 0));
  Frame(true);
  for (int i = 0; i < 5; ++i) Frame(true);
  PlayMusicTrack("b.vag");
  EXPECT_EQ(SoundStreams[1].activity, StreamActivity::Playing);
  EXPECT_EQ(IsChannelBusy(17), 1);
  EXPECT_EQ(SoundStreams[0].activity, StreamActivity::Playing);
}

// A working copy that cannot be replaced (a file no one may write: refused also for a
// superuser) leaves each row playing the file that was chosen for it, start-up fallback
// included, and the keepers go on restarting that file.
TEST_F(Effects, AWorkingCopyThatCannotBeWrittenPlaysTheChosenFileItself) {
  namespace fs = std::filesystem;
  WriteMonoSound("data/sounds/themes/jazz.vag", 3000);
  WriteMonoSound("data/sounds/themes/b.vag", 5000);
  WriteMonoSound("data/sounds/envir/fire.vag", 7000);
  WriteTestFile("data/sounds/themes/theme.zbx", "short");
  WriteTestFile("data/sounds/envir/envir.zbx", "short");
  for (const char* f : {"data/sounds/themes/theme.zbx", "data/sounds/envir/envir.zbx"})
    fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  testing::internal::CaptureStderr();
  EnsureThemeFile();
  EXPECT_STREQ(PlaceStreamTrack("data\\sounds\\envir\\fire.vag", 1), "data\\sounds\\envir\\fire.vag");
  Frame(true);
  EXPECT_EQ(GetStreamStatusBits(), 3);
  EXPECT_EQ(SoundStreams[0].total, 3000u);
  EXPECT_EQ(SoundStreams[1].total, 7000u);
  PlayMusicTrack("b.vag");
  EXPECT_EQ(SoundStreams[0].total, 5000u);
  StopStream(0);
  StopStream(1);
  Frame(true);
  EXPECT_EQ(SoundStreams[0].total, 5000u);
  EXPECT_EQ(SoundStreams[1].total, 7000u);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), "short");
  EXPECT_TRUE(HeadlessMessageBoxes().empty());
#ifndef __EMSCRIPTEN__  // node's raw file system writes fd 2 past the capture
  // One line per row, naming the folder on disk that could not be written.
  const fs::path sounds = fs::canonical(Root()) / "data" / "sounds";
  EXPECT_EQ(err, "tavro: cannot write in " + (sounds / "themes").string() +
                     "; playing data\\sounds\\themes\\jazz.vag itself for this run\n"
                     "tavro: cannot write in " + (sounds / "envir").string() +
                     "; playing data\\sounds\\envir\\fire.vag itself for this run\n");
#endif
  // Once a copy goes through, the working copy is played again.
  for (const char* f : {"data/sounds/themes/theme.zbx"}) fs::permissions(f, fs::perms::owner_write, fs::perm_options::add);
  WriteMonoSound("data/sounds/themes/c.vag", 6000);
  PlayMusicTrack("c.vag");
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), ReadTestFile("data/sounds/themes/c.vag"));
  StopStream(0);
  Frame(true);
  EXPECT_EQ(SoundStreams[0].total, 6000u);
}

// A track chosen while the working copy cannot be written plays its own data, round and round
// without a gap, and the keeper restarts that data rather than the working copy: a ".vag" from
// its own file, a WAV from its conversion held in memory.
TEST_F(Effects, AChosenTrackPlaysItsDataWhenTheWorkingCopyCannotBeWritten) {
  namespace fs = std::filesystem;
  MusicLevel = 16384;  // unity gain: the capture holds the decoded samples
  const std::vector<int16_t> vag = WriteMonoSound("data/sounds/themes/b.vag", 8192 + 700, 200.0);
  WriteTestFile("data/sounds/themes/song.wav", WavImage(1, 22050, Sine(2 * (8192 + 900), 300.0, 22050, 8000.0)));
  ASSERT_EQ(ConvertWavToKvag("data\\sounds\\themes\\song.wav", "data\\expected.zbx"), 1);
  const std::string kvag = ReadTestFile("data/expected.zbx");
  const std::vector<int16_t> wav = DecodeMono(std::vector<uint8_t>(kvag.begin() + kKvagHeaderSize, kvag.end()));
  const struct Case {
    const char* track;
    const std::vector<int16_t>* pcm;
    const char* played;
  } cases[] = {{"b.vag", &vag, "itself"}, {"song.wav", &wav, "converted in memory"}};
  const fs::path themes = fs::canonical(Root()) / "data" / "sounds" / "themes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    FreeStandIns();
    ForgetStandIns();
    WriteTestFile("data/sounds/themes/theme.zbx", "short");
    fs::permissions("data/sounds/themes/theme.zbx", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    testing::internal::CaptureStderr();
    HeadlessAudioStartCapture();
    PlayMusicTrack(c.track);
    const int frames = static_cast<int>(2.2 * c.pcm->size() / 728) + 2;  // over two passes
    for (int i = 0; i < frames; ++i) {
      KeepThemePlaying(kThemeWorkingCopy, 0);
      SoundUpdate();
      HeadlessAdvance(33);
    }
    const std::vector<int16_t>& heard = HeadlessAudioCaptured();
    ASSERT_GT(heard.size(), 4 * c.pcm->size());
    EXPECT_EQ(LoopedUntil(heard, *c.pcm), heard.size() / 2);
    HeadlessAudioStopCapture();
    // Stopped, the row is restarted by its keeper on the same data.
    StopStream(0);
    Frame(true);
    EXPECT_EQ(GetStreamStatusBits() & 1, 1);
    EXPECT_EQ(SoundStreams[0].total, c.pcm->size() / 2);
    const std::string err = testing::internal::GetCapturedStderr();
#ifndef __EMSCRIPTEN__  // node's raw file system writes fd 2 past the capture
    EXPECT_EQ(err, "tavro: cannot write in " + themes.string() + "; playing data\\sounds\\themes\\" + c.track + " " +
                       c.played + " for this run\n");
#endif
    EXPECT_TRUE(HeadlessMessageBoxes().empty());
    EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), "short");
    StopAllStreams();
    fs::permissions("data/sounds/themes/theme.zbx", fs::perms::owner_write, fs::perm_options::add);
  }
  // Once the conversion can be written, the working copy is played again.
  PlayMusicTrack("song.wav");
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), kvag);
  EXPECT_EQ(std::string(SoundStreams[0].path), "data\\sounds\\themes\\theme.zbx");
}

// A track over the loader's limit is refused before anything is copied, with a message.
TEST_F(Effects, AnOverLargeTrackIsRefusedBeforeItIsCopied) {
  WriteMonoSound("data/sounds/themes/theme.zbx", 4000);
  const std::string old = ReadTestFile("data/sounds/themes/theme.zbx");
  WriteTestFile("data/sounds/themes/fire.vag", "KVAG");
  std::filesystem::resize_file("data/sounds/themes/fire.vag", uintmax_t{kMaxSoundFile} + 1);  // sparse where it can be
  PlayMusicTrack("fire.vag");
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), old);
  ASSERT_EQ(HeadlessMessageBoxes().size(), 1u);
  EXPECT_EQ(HeadlessMessageBoxes()[0], "Sound File data\\sounds\\themes\\fire.vag Too Large To Play..");
  EXPECT_EQ(SoundStreams[0].total, 4000u);  // the old track plays on
}

}  // namespace
