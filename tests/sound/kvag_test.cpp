// Tests of the KVAG loader, the ADPCM codec and the WAV import.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "shell/blocks.h"
#include "sound/channels.h"
#include "sound/kvag.h"
#include "support/sound_fixtures.h"
#include "support/temp_data.h"

namespace {

struct DecodeCase {
  uint8_t byte;
  int16_t first, second;
  int16_t predictor;
  int index;
};

TEST(AdpcmCodec, DecodesSingleBytesFromZeroState) {
  const DecodeCase cases[] = {{0x70, 11, 13, 13, 7}, {0x7F, 11, -19, -19, 16}};
  for (const DecodeCase& c : cases) {
    AdpcmState st{0, 0};
    int16_t out[2];
    DecodeAdpcmMono(&c.byte, out, 2, &st);
    EXPECT_EQ(out[0], c.first) << int(c.byte);
    EXPECT_EQ(out[1], c.second) << int(c.byte);
    EXPECT_EQ(st.predictor, c.predictor) << int(c.byte);
    EXPECT_EQ(st.index, c.index) << int(c.byte);
  }
}

TEST(AdpcmCodec, StereoDecodesHighNibbleAndLowNibbleChannels) {
  const uint8_t bytes[] = {0x70, 0x0F};
  int16_t high[2], low[2];
  AdpcmState hs{0, 0}, ls{0, 0};
  DecodeAdpcmStereo(bytes, high, low, 2, &hs, &ls);
  // High nibbles 7, 0 give what the mono decoder gives for 0x70; low nibbles 0, F run apart.
  EXPECT_EQ(high[0], 11);
  EXPECT_EQ(high[1], 13);
  EXPECT_EQ(low[0], 0);
  EXPECT_EQ(low[1], -11);
  EXPECT_EQ(hs.index, 7);
  EXPECT_EQ(ls.index, 8);
}

TEST(AdpcmCodec, EncodingSilenceWritesZeroAndKeepsState) {
  const int16_t zeros[2] = {0, 0};
  uint8_t out[1] = {0xAA};
  AdpcmState st{0, 0};
  EXPECT_EQ(EncodeAdpcm(zeros, out, 2, &st), 1);
  EXPECT_EQ(out[0], 0x00);
  EXPECT_EQ(st.predictor, 0);
  EXPECT_EQ(st.index, 0);
  // An odd count drops the last code but the state still takes the sample.
  const int16_t three[3] = {0, 0, 20000};
  EXPECT_EQ(EncodeAdpcm(three, out, 3, &st), 1);
  EXPECT_GT(st.predictor, 0);
}

TEST(AdpcmCodec, EncoderBytesOnEveryComparisonBoundary) {
  // Known answers from state (0, 0), worked through the standard IMA ADPCM encoder by hand; each
  // case puts a difference exactly on a threshold (step, step / 2, step / 4, zero) or drives the
  // predictor or the step index exactly one past its limit.
  struct Case {
    const char* what;
    std::vector<int16_t> samples;
    std::vector<uint8_t> bytes;
    int16_t predictor;
    int index;
  };
  const Case cases[] = {
      // diff 7 = step 7: code 4; then diff 4 = 9 / 2: code 2
      {"diff == step, == step/2", {7, 11}, {0x42}, 12, 1},
      // diff 1 = 7 / 4: code 1 (index 0 - 1 stays 0); then diff -7 = -step: code 4 | 8
      {"diff == step/4, == -step", {1, -6}, {0x1C}, -6, 2},
      {"diff == 0 is positive", {0, 0}, {0x00}, 0, 0},
      // the eleventh sample takes the predictor to 32768 and -32769 exactly
      {"predictor one past the top",
       {11, 39, -18, 105, 388, 996, -229, 2009, 6326, 15192, 31463, 31463},
       {0x77, 0xF7, 0x77, 0xF6, 0x67, 0x68}, 30455, 81},
      {"predictor one past the bottom",
       {11, -17, 40, -83, 182, 790, -435, -3241, 1555, -8344, -31190, -31190},
       {0x7F, 0x7F, 0x77, 0xFF, 0x6F, 0xF0}, -29383, 85},
      // the thirteenth sample takes the step index to 89
      {"index one past the top",
       {7, 7, 22, 52, 118, 262, 574, 1243, 2682, 5767, 12385, 26570, -1881, -1881},
       {0x40, 0x77, 0x77, 0x77, 0x77, 0x77, 0xF0}, 112, 87},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(c.samples.size() / 2, 0xAA);
    AdpcmState st{0, 0};
    EXPECT_EQ(EncodeAdpcm(c.samples.data(), out.data(), int(c.samples.size()), &st), int(out.size())) << c.what;
    EXPECT_EQ(out, c.bytes) << c.what;
    EXPECT_EQ(st.predictor, c.predictor) << c.what;
    EXPECT_EQ(st.index, c.index) << c.what;
  }
}

TEST(AdpcmCodec, SineRoundTripStaysClose) {
  const std::vector<int16_t> sine = Sine(22050, 440.0, 22050, 12000.0);
  const std::vector<int16_t> back = DecodeMono(EncodeMono(sine));
  ASSERT_EQ(back.size(), sine.size());
  double err = 0, sig = 0;
  int worst = 0;
  // The first milliseconds let the step size adapt.
  for (size_t k = 200; k < sine.size(); ++k) {
    const double d = back[k] - sine[k];
    err += d * d;
    sig += double(sine[k]) * sine[k];
    worst = std::max(worst, std::abs(back[k] - sine[k]));
  }
  EXPECT_GT(10 * std::log10(sig / err), 30.0);  // signal-to-noise above 30 dB
  EXPECT_LT(worst, 1200);
}

class KvagFiles : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    SoundInitialised = 1;  // the loader refuses to load while sound is off
  }
  void TearDown() override {
    SoundInitialised = 0;
    FreeAllBlocks();
    TempDataTest::TearDown();
  }
};

TEST_F(KvagFiles, LoadsHeaderOnlyHeaderlessAndClampedFiles) {
  WriteTestFile("data/empty.vag", KvagImage({}, 22050, 0));
  WriteTestFile("data/raw.vag", std::string(20, '\x70'));
  WriteTestFile("data/long.vag", KvagImage({1, 2, 3}, 8000, 1, 1000));
  WriteTestFile("data/short.vag", "KVAG\x05");

  SoundBlock* empty = LoadSoundFile("data\\EMPTY.VAG");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(ReadKvagHeader(empty).dataLength, 0u);
  EXPECT_EQ(ReadKvagHeader(empty).rate, 22050u);

  SoundBlock* raw = LoadSoundFile("data\\raw.vag");
  ASSERT_NE(raw, nullptr);
  const KvagHeader rh = ReadKvagHeader(raw);
  EXPECT_EQ(rh.dataLength, 20u);  // 40 samples at the default rate
  EXPECT_EQ(rh.rate, 0u);
  EXPECT_EQ(rh.stereo, 0);
  EXPECT_EQ(raw[kKvagHeaderSize], 0x70);
  EXPECT_EQ(raw[kKvagHeaderSize + 19], 0x70);

  SoundBlock* clamped = LoadSoundFile("data\\long.vag");
  ASSERT_NE(clamped, nullptr);
  EXPECT_EQ(ReadKvagHeader(clamped).dataLength, 3u);
  EXPECT_EQ(ReadKvagHeader(clamped).stereo, 1);

  SoundBlock* cut = LoadSoundFile("data\\short.vag");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(ReadKvagHeader(cut).dataLength, 0u);

  EXPECT_EQ(LoadSoundFile("data\\missing.vag"), nullptr);
  SoundInitialised = 0;
  EXPECT_EQ(LoadSoundFile("data\\raw.vag"), nullptr);
}

// The import as the fixed-offset reading does it: offsets 16/22/24/34, data length at L + 24,
// whole blocks while the position plus the block size is below D, then a tail.
std::string FixedOffsetImport(const std::string& wav) {
  auto u32 = [&](size_t o) {
    return uint32_t(uint8_t(wav[o])) | uint32_t(uint8_t(wav[o + 1])) << 8 | uint32_t(uint8_t(wav[o + 2])) << 16 |
           uint32_t(uint8_t(wav[o + 3])) << 24;
  };
  auto s16 = [&](size_t o) { return int16_t(uint16_t(uint8_t(wav[o]) | uint8_t(wav[o + 1]) << 8)); };
  const uint32_t L = u32(16);
  const int channels = s16(22);
  const uint32_t rate = u32(24);
  const uint32_t D = u32(L + 24);
  const size_t start = L + 28;
  std::string out = "KVAG";
  for (uint32_t v : {D >> 2, rate}) out += std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out += std::string{char(channels - 1), 0};
  const uint32_t block = channels == 1 ? 128 : 256;
  AdpcmState a{0, 0}, b{0, 0};
  uint32_t pos = 0;
  auto encode = [&](uint32_t bytes) {
    int16_t l[64], r[64];
    uint8_t lc[32], rc[32];
    const int n = channels == 1 ? int(bytes / 2) : int(bytes / 4);
    for (int k = 0; k < n; ++k) {
      if (channels == 1) {
        l[k] = s16(start + pos + 2 * k);
      } else {
        l[k] = s16(start + pos + 4 * k);
        r[k] = s16(start + pos + 4 * k + 2);
      }
    }
    const int written = EncodeAdpcm(l, lc, n, &a);
    if (channels == 1) {
      out.append(reinterpret_cast<char*>(lc), written);
    } else {
      EncodeAdpcm(r, rc, n, &b);
      for (int j = 0; j < written; ++j) {
        out.push_back(char((rc[j] & 0xF0) | (lc[j] >> 4)));
        out.push_back(char(((rc[j] & 0x0F) << 4) | (lc[j] & 0x0F)));
      }
    }
  };
  while (pos + block < D) {
    encode(block);
    pos += block;
  }
  if (D > pos) encode(D - pos);
  return out;
}

TEST_F(KvagFiles, ImportMatchesFixedOffsetReadingOnCanonicalFiles) {
  struct Case {
    int channels;
    int dataBytes;
    int kvagData;   // bytes written after the header
    uint32_t header;  // data length in the header
  } cases[] = {{1, 129, 32, 32}, {2, 260, 64, 65}, {1, 3000, 750, 750}, {2, 2563, 640, 640}, {1, 0, 0, 0}};
  for (const Case& c : cases) {
    const std::vector<int16_t> pcm = Sine((c.dataBytes + 1) / 2, 300.0, 11025, 9000.0);
    std::string data = PcmBytes(pcm).substr(0, c.dataBytes);
    const std::string wav = WavImageCustom(c.channels, 11025, 16, data);
    WriteTestFile("data/in.wav", wav);
    ConvertWavToKvag("data\\in.wav", "data\\out.vag");
    const std::string kvag = ReadTestFile("data/out.vag");
    ASSERT_EQ(kvag.size(), size_t(kKvagHeaderSize + c.kvagData)) << c.dataBytes;
    EXPECT_EQ(kvag, FixedOffsetImport(wav)) << c.dataBytes;
    SoundBlock* block = LoadSoundFile("data\\out.vag");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ReadKvagHeader(block).rate, 11025u);
    EXPECT_EQ(ReadKvagHeader(block).stereo, c.channels - 1);
    uint32_t claimed;
    std::memcpy(&claimed, kvag.data() + 4, 4);
    EXPECT_EQ(claimed, c.header) << c.dataBytes;
    FreeBlock(&block);
  }
}

TEST_F(KvagFiles, ImportWalksChunksClampsDataAndRefusesOtherFormats) {
  const std::vector<int16_t> pcm = Sine(1000, 500.0, 22050, 8000.0);
  WriteTestFile("data/plain.wav", WavImage(1, 22050, pcm));
  ConvertWavToKvag("data\\plain.wav", "data\\plain.vag");
  const std::string expected = ReadTestFile("data/plain.vag");
  ASSERT_EQ(expected.size(), size_t(kKvagHeaderSize + 500));

  // Extra chunks (one of odd length, padded) before and after the format chunk.
  std::string list = "LIST";
  list += std::string{5, 0, 0, 0} + "abcde" + '\0';
  WriteTestFile("data/chunks.wav", WavImageCustom(1, 22050, 16, PcmBytes(pcm), list, "fact" + std::string{4, 0, 0, 0} + "zzzz"));
  ConvertWavToKvag("data\\chunks.wav", "data\\chunks.vag");
  EXPECT_EQ(ReadTestFile("data/chunks.vag"), expected);

  // A data length past the end of the file reads only what is there.
  WriteTestFile("data/long.wav", WavImageCustom(1, 22050, 16, PcmBytes(pcm), "", "", 1 << 30));
  ConvertWavToKvag("data\\long.wav", "data\\long.vag");
  std::string clampedExpected = expected;
  EXPECT_EQ(ReadTestFile("data/long.vag"), clampedExpected);

  // Nothing is written for 8-bit data, for three channels or for a file that is not RIFF; an
  // existing destination keeps its content.
  WriteTestFile("data/keep.vag", "old");
  const std::string refused[] = {WavImageCustom(1, 22050, 8, std::string(100, 'x')),
                                 WavImageCustom(3, 22050, 16, std::string(120, 'x')),
                                 "JUNK" + WavImage(1, 22050, pcm).substr(4), std::string(10, 'R')};
  for (const std::string& bad : refused) {
    WriteTestFile("data/bad.wav", bad);
    ConvertWavToKvag("data\\bad.wav", "data\\new.vag");
    ConvertWavToKvag("data\\bad.wav", "data\\keep.vag");
    EXPECT_EQ(ReadTestFile("data/new.vag"), "");
    EXPECT_EQ(ReadTestFile("data/keep.vag"), "old");
  }
}

TEST_F(KvagFiles, StereoImportDecodesBackToBothChannels) {
  const std::vector<int16_t> left = Sine(4096, 440.0, 22050, 10000.0);
  const std::vector<int16_t> right = Sine(4096, 660.0, 22050, 6000.0);
  std::vector<int16_t> frames;
  for (size_t k = 0; k < left.size(); ++k) {
    frames.push_back(left[k]);
    frames.push_back(right[k]);
  }
  WriteTestFile("data/st.wav", WavImage(2, 22050, frames));
  ConvertWavToKvag("data\\st.wav", "data\\st.vag");
  SoundBlock* block = LoadSoundFile("data\\st.vag");
  ASSERT_NE(block, nullptr);
  const KvagHeader h = ReadKvagHeader(block);
  ASSERT_EQ(h.dataLength, 4096u);
  std::vector<int16_t> high(4096), low(4096);
  AdpcmState hs{0, 0}, ls{0, 0};
  DecodeAdpcmStereo(block + kKvagHeaderSize, high.data(), low.data(), 4096, &hs, &ls);
  int worstHigh = 0, worstLow = 0;
  for (size_t k = 200; k < left.size(); ++k) {
    worstHigh = std::max(worstHigh, std::abs(high[k] - right[k]));  // high nibble: second channel
    worstLow = std::max(worstLow, std::abs(low[k] - left[k]));
  }
  EXPECT_LT(worstHigh, 800);
  EXPECT_LT(worstLow, 1200);
  FreeBlock(&block);
}

}  // namespace
