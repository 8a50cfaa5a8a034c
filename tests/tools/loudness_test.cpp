// The default content's balance as the whole program plays it at its default levels, captured by
// tavro-headless: every ambience just under the music, every effect clearly over it but not far.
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

#include "support/default_data.h"
#include "sound_measure.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteAll(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

double Db(double linear) { return linear > 0 ? 20 * std::log10(linear) : -200; }

// RMS in dBFS of both channels from `fromSec` on.
double RmsDb(const PcmSound& s, double fromSec) {
  double sum = 0;
  size_t n = 0;
  for (const auto& c : s.ch)
    for (size_t i = size_t(fromSec * s.rate); i < c.size(); ++i, ++n) sum += double(c[i]) * c[i];
  return n ? Db(std::sqrt(sum / double(n)) / 32768) : -200;
}

// The loudest 50 ms window (RMS of both channels, windows overlapping by half) in dBFS.
double LoudestWindowDb(const PcmSound& s) {
  const size_t win = size_t(s.rate) / 20;
  double best = 0;
  for (size_t at = 0; at + win <= s.Frames(); at += win / 2) {
    double sum = 0;
    for (const auto& c : s.ch)
      for (size_t i = at; i < at + win; ++i) sum += double(c[i]) * c[i];
    best = std::max(best, sum / double(win * s.ch.size()));
  }
  return Db(std::sqrt(best) / 32768);
}

class Loudness : public DefaultData {
 protected:
  // Runs the program on the data of the working directory until `frames` frames were presented,
  // idle in the options panel that opens at start-up, and returns what it mixed.
  PcmSound Capture(int frames) {
    WriteAll("idle.txt", "@frame " + std::to_string(frames) + " close\n");
    const std::string cmd = "TAVRO_AUDIO_CAPTURE=capture.wav '" + std::string(TAVRO_BINARY_DIR) +
                            "/tavro-headless' idle.txt > /dev/null 2>&1";
    std::system(cmd.c_str());
    const std::string bytes = ReadAll("capture.wav");
    PcmSound s;
    std::string err;
    EXPECT_TRUE(ParseWav16(std::vector<uint8_t>(bytes.begin(), bytes.end()), &s, &err)) << err;
    fs::remove("capture.wav");
    return s;
  }
};

// A KVAG that decodes to silence.
std::string SilentKvag() {
  std::string s = "KVAG";
  const uint32_t length = 64, rate = 22050;
  for (int k = 0; k < 4; ++k) s += char(length >> (8 * k));
  for (int k = 0; k < 4; ++k) s += char(rate >> (8 * k));
  s += std::string(2 + length, '\0');
  return s;
}

TEST_F(Loudness, TheAmbienceSitsJustUnderTheMusicAndEveryEffectWithin12dBOverIt) {
  const fs::path sounds = "data/sounds", envir = sounds / "envir", themes = sounds / "themes";
  // The music alone: the default theme, the ambience folder out of reach. A minute, from the
  // second second on (the rows start in the first frames).
  fs::rename(envir, "envir.off");
  const double music = RmsDb(Capture(1900), 1.0);
  fs::rename("envir.off", envir);
  std::printf("music (the default theme): %.1f dBFS RMS\n", music);
  ASSERT_GT(music, -40.0) << "no music was heard";

  // Each ambience alone, as the start-up location's.
  fs::rename(themes, "themes.off");
  const fs::path script = "data/bkdrops/back21/backdrop.txt";
  const std::string original = ReadAll(script);
  const size_t line = original.find("ENVIRONMENT ");
  ASSERT_NE(line, std::string::npos);
  const size_t lineEnd = original.find('\n', line);
  std::vector<std::string> ambiences;
  for (const auto& e : fs::directory_iterator(envir))
    if (e.path().extension() == ".vag" || e.path().extension() == ".wav") ambiences.push_back(e.path().filename().string());
  std::sort(ambiences.begin(), ambiences.end());
  ASSERT_EQ(ambiences.size(), 6u);
  for (const std::string& name : ambiences) {
    SCOPED_TRACE(name);
    WriteAll(script, original.substr(0, line) + "ENVIRONMENT " + name + original.substr(lineEnd));
    const double level = RmsDb(Capture(1000), 1.0);
    std::printf("ambience %-13s %.1f dBFS RMS, %+.1f dB against the music\n", name.c_str(), level, level - music);
    EXPECT_LE(level, music);
    EXPECT_GE(level, music - 6.0);
  }
  WriteAll(script, original);

  // Each effect alone, as the menu sound the options panel plays when it opens at start-up; every
  // other effect silent, no music, no ambience.
  fs::rename(envir, "envir.off");
  std::vector<fs::path> effects;
  for (const auto& e : fs::directory_iterator(sounds))
    if (e.path().extension() == ".vag") effects.push_back(e.path());
  std::sort(effects.begin(), effects.end());
  std::vector<std::pair<fs::path, std::string>> kept;
  for (const fs::path& p : effects) kept.emplace_back(p, ReadAll(p));
  const std::string silent = SilentKvag();
  int measured = 0;
  for (const auto& [path, bytes] : kept) {
    const std::string name = path.filename().string();
    // The jingles (a win, a lost game) take the music's place on its row, at its level.
    if (name.find("_win") != std::string::npos || name.find("_over") != std::string::npos) continue;
    SCOPED_TRACE(name);
    for (const auto& [other, unused] : kept) WriteAll(other, silent);
    WriteAll(sounds / "menu.vag", bytes);
    const double loudest = LoudestWindowDb(Capture(60));
    std::printf("effect %-16s loudest 50 ms %.1f dBFS, %+.1f dB against the music\n", name.c_str(), loudest,
                loudest - music);
    EXPECT_LE(loudest, music + 12.0);
    EXPECT_GE(loudest, music) << "buried under the music";
    ++measured;
  }
  EXPECT_EQ(measured, 6 + 6 * 5);  // the six built-in effects, three stings and two spots per location
  for (const auto& [path, bytes] : kept) WriteAll(path, bytes);
  fs::rename("envir.off", envir);
  fs::rename("themes.off", themes);
}

}  // namespace
