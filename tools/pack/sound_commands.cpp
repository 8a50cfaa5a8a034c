// tavro-pack subcommands for sound files: wav2kvag, kvag2wav and soundinfo.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "platform/platform.h"
#include "shell/blocks.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "sound/kvag.h"
#include "sound_measure.h"

namespace {

constexpr int kStreamHalfFrames = 16384;  // a stream refills in halves of this many frames
constexpr int kEffectDefaultRate = 11025;  // rate of a headerless file or a KVAG header saying 0
constexpr int kStreamDefaultRate = 22050;  // the same, played as a stream

int Fail(const char* cmd, const std::string& msg) {
  std::fprintf(stderr, "tavro-pack %s: %s\n", cmd, msg.c_str());
  return 1;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

bool IsKvag(const std::vector<uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "KVAG", 4) == 0; }

struct KvagFile {
  bool headerless = false;
  uint32_t claimed = 0;  // the header's data length
  uint32_t present = 0;  // data bytes actually in the file
  uint32_t rate = 0;     // 0 = the player's default
  int stereo = 0;
};

// Reads the header the way the program's loader does: a file without the magic is mono ADPCM
// data; the data length is clamped to the bytes present.
KvagFile ParseKvag(const std::vector<uint8_t>& b) {
  KvagFile k;
  if (!IsKvag(b)) {
    k.headerless = true;
    k.claimed = k.present = uint32_t(b.size());
    return k;
  }
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | (at + size_t(i) < b.size() ? b[at + size_t(i)] : 0);
    return v;
  };
  k.claimed = le(4, 4);
  k.rate = le(8, 4);
  k.stereo = le(12, 2) != 0 ? 1 : 0;
  k.present = b.size() > size_t(kKvagHeaderSize) ? uint32_t(b.size() - kKvagHeaderSize) : 0;
  return k;
}

// Decodes a KVAG (or headerless) image with the program's decoders.
PcmSound DecodeKvag(const std::vector<uint8_t>& b, const KvagFile& k, int defaultRate) {
  PcmSound s;
  s.rate = k.rate ? int(k.rate) : defaultRate;
  uint32_t bytes = k.claimed < k.present ? k.claimed : k.present;
  if (bytes == 0) {
    s.ch.assign(size_t(k.stereo + 1), {});
    return s;
  }
  const uint8_t* data = b.data() + (k.headerless ? 0 : kKvagHeaderSize);
  if (k.stereo) {
    s.ch.assign(2, std::vector<int16_t>(bytes));
    AdpcmState high{0, 0}, low{0, 0};
    // The low nibble holds the first (left) channel, the high nibble the second.
    DecodeAdpcmStereo(data, s.ch[1].data(), s.ch[0].data(), int(bytes), &high, &low);
  } else {
    s.ch.assign(1, std::vector<int16_t>(size_t(bytes) * 2));
    AdpcmState st{0, 0};
    DecodeAdpcmMono(data, s.ch[0].data(), int(bytes) * 2, &st);
  }
  return s;
}

int Wav2Kvag(int argc, char** argv) {
  if (argc < 2 || argc > 3) return Fail("wav2kvag", "usage: tavro-pack wav2kvag IN.wav [OUT.vag]");
  std::string in = argv[1];
  // The default output name drops the file name's extension; a dot in a folder name is no extension.
  const size_t slash = in.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = in.find_last_of('.');
  const std::string stem = dot != std::string::npos && dot > start ? in.substr(0, dot) : in;
  std::string out = argc == 3 ? argv[2] : stem + ".vag";
  std::vector<uint8_t> wav;
  if (!ReadFile(in, &wav) || wav.empty()) return Fail("wav2kvag", "cannot read " + in);
  PcmSound pcm;
  std::string err;
  if (!ParseWav16(wav, &pcm, &err)) return Fail("wav2kvag", in + ": " + err);
  // The program's import reads fixed offsets; other layouts (extra chunks) are rewritten first.
  if (!IsCanonicalWav(wav)) wav = MakeWavImage(pcm);
  uint32_t capacity = KvagSizeForWav(wav.data(), uint32_t(wav.size()));
  if (capacity == 0) return Fail("wav2kvag", in + ": not accepted by the import");
  std::vector<uint8_t> kvag(capacity);
  uint32_t length = ConvertWavImage(wav.data(), uint32_t(wav.size()), kvag.data(), capacity);
  if (length == 0) return Fail("wav2kvag", in + ": conversion failed");
  kvag.resize(length);
  if (!WriteFile(out, kvag)) return Fail("wav2kvag", "cannot write " + out);
  std::printf("%s: %d Hz %s, %.2f s -> %s (%u bytes)\n", in.c_str(), pcm.rate, pcm.ch.size() == 2 ? "stereo" : "mono",
              double(pcm.Frames()) / pcm.rate, out.c_str(), length);
  return 0;
}

int Kvag2Wav(int argc, char** argv) {
  std::vector<std::string> pos;
  int rate = kEffectDefaultRate;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--rate") && i + 1 < argc) {
      long hz = 0;
      if (!ParseWhole(argv[++i], 1000, 192000, &hz))
        return BadArgument("kvag2wav", "--rate", argv[i], "a rate in Hz from 1000 to 192000");
      rate = int(hz);
    } else {
      pos.push_back(argv[i]);
    }
  }
  if (pos.size() != 2) return Fail("kvag2wav", "usage: tavro-pack kvag2wav IN.vag OUT.wav [--rate HZ]");
  std::vector<uint8_t> b;
  if (!ReadFile(pos[0], &b) || b.empty()) return Fail("kvag2wav", "cannot read " + pos[0]);
  KvagFile k = ParseKvag(b);
  if (!k.headerless && b.size() < size_t(kKvagHeaderSize)) return Fail("kvag2wav", pos[0] + ": header cut short");
  PcmSound s = DecodeKvag(b, k, rate);
  if (!WriteFile(pos[1], MakeWavImage(s))) return Fail("kvag2wav", "cannot write " + pos[1]);
  if (k.claimed > k.present)
    std::fprintf(stderr, "tavro-pack kvag2wav: %s: header claims %u data bytes, file holds %u; decoded %u\n",
                 pos[0].c_str(), k.claimed, k.present, k.present);
  return 0;
}

// The working copy of the music keeper holding `kvag` (a KVAG or headerless image), played as the
// game plays it: its own stream row, keeper and mixer on the headless backend, in a temporary
// folder, at full level and at the file's rate, over one pass and two seconds of the next.
// Returns the frames of silence the game puts between the pass's last sample and its first, or
// -1 when the passes cannot be found in the mix (a silent sound).
long MeasuredLoopGap(const std::vector<uint8_t>& kvag) {
  namespace fs = std::filesystem;
  // What the stream decodes, at a stream's default rate when the header gives none.
  const PcmSound s = DecodeKvag(kvag, ParseKvag(kvag), kStreamDefaultRate);
  if (s.Frames() == 0) return -1;
  std::error_code ec;
  const fs::path home = fs::current_path(ec);
  const fs::path dir = fs::temp_directory_path(ec) /
                       ("tavro-pack-loop-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (ec || !fs::create_directories(dir / "data" / "sounds" / "themes", ec)) return -1;
  long gap = -1;
  {
    std::ofstream copy(dir / "data" / "sounds" / "themes" / "theme.zbx", std::ios::binary);
    copy.write(reinterpret_cast<const char*>(kvag.data()), std::streamsize(kvag.size()));
  }
  fs::current_path(dir, ec);
  if (!ec) {
    HeadlessReset();
    PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
    HeadlessAudioSetRate(uint32_t(s.rate));  // no resampling
    SoundInit();
    if (SoundInitialised) {
      MusicLevel = 16384;
      HeadlessAudioStartCapture();
      const long steps = long(s.Frames() * 1000 / size_t(s.rate) / 33) + 60;  // main-loop frames
      for (long i = 0; i < steps; ++i) {
        HeadlessAdvance(33);
        KeepThemePlaying(kThemeWorkingCopy, 0);
        SoundUpdate();
      }
      const std::vector<int16_t> mix = HeadlessAudioCaptured();
      HeadlessAudioStopCapture();
      SoundShutdown();
      // Silence is silence in the mix too: the first pass's first sounding frame is the mix's
      // first, and the next pass's comes `frames` later when the data goes on at once from its
      // start; every frame later than that is a frame of gap.
      const size_t frames = s.Frames(), n = mix.size() / 2;
      auto sounding = [&mix](size_t f) { return mix[2 * f] != 0 || mix[2 * f + 1] != 0; };
      size_t first = 0;
      while (first < n && !sounding(first)) ++first;
      size_t next = first + frames;
      while (next < n && !sounding(next)) ++next;
      if (first < n && next < n) gap = long(next - (first + frames));
    }
    FreeAllBlocks();
    fs::current_path(home, ec);
  }
  fs::remove_all(dir, ec);
  return gap;
}

// The levels of `s`, and the loop of the KVAG image `kvag` as a stream (none when empty).
void PrintLevels(const PcmSound& s, const std::vector<uint8_t>& kvag) {
  SoundLevels l = MeasureSound(s);
  std::printf("  %.3f s, peak %.2f dBFS, RMS %.2f dBFS (loud part %.2f)\n", l.seconds, l.peakDb, l.rmsDb, l.loudRmsDb);
  std::printf("  edges: first sample %d, last sample %d; head %.1f dBFS, tail %.1f dBFS\n", l.firstSample,
              l.lastSample, l.headRmsDb, l.tailRmsDb);
  size_t halves = (s.Frames() + kStreamHalfFrames - 1) / kStreamHalfFrames;
  const long gap = kvag.empty() ? -1 : MeasuredLoopGap(kvag);
  const KvagFile k = ParseKvag(kvag);
  const int rate = k.rate ? int(k.rate) : kStreamDefaultRate;
  char loop[96];
  if (gap < 0) std::snprintf(loop, sizeof loop, "no loop found in the game's mix (silent)");
  else std::snprintf(loop, sizeof loop, "the game loops it after a gap of %ld frames (%.1f ms, measured in its mix)",
                     gap, gap * 1000.0 / rate);
  std::printf("  as a stream: %zu halves%s, played whole; %s, loop level change %.2f dB\n",
              halves, s.Frames() % kStreamHalfFrames ? " (the last part-filled)" : "", loop, l.joinLevelDiffDb);
}

int SoundInfo(int argc, char** argv) {
  if (argc < 2) return Fail("soundinfo", "usage: tavro-pack soundinfo FILE...");
  int rc = 0;
  for (int i = 1; i < argc; ++i) {
    std::string path = argv[i], err;
    std::vector<uint8_t> b;
    if (!ReadFile(path, &b) || b.empty()) { Fail("soundinfo", "cannot read " + path); rc = 1; continue; }
    if (b.size() >= 12 && !std::memcmp(b.data(), "RIFF", 4)) {
      PcmSound s;
      if (!ParseWav16(b, &s, &err)) { Fail("soundinfo", path + ": " + err); rc = 1; continue; }
      std::printf("%s: WAV, 16-bit %s, %d Hz, %zu frames%s\n", path.c_str(), s.ch.size() == 2 ? "stereo" : "mono", s.rate,
                  s.Frames(), IsCanonicalWav(b) ? "" : " (extra chunks: the game's import needs wav2kvag first)");
      // As a track the game converts it first: its loop is the conversion's.
      std::vector<uint8_t> kvag;
      if (IsCanonicalWav(b)) {
        kvag.resize(KvagSizeForWav(b.data(), uint32_t(b.size())));
        kvag.resize(kvag.empty() ? 0 : ConvertWavImage(b.data(), uint32_t(b.size()), kvag.data(), uint32_t(kvag.size())));
      }
      PrintLevels(s, kvag);
      continue;
    }
    KvagFile k = ParseKvag(b);
    PcmSound s = DecodeKvag(b, k, kEffectDefaultRate);
    if (k.headerless)
      std::printf("%s: headerless mono ADPCM, %u bytes, played at the default rate (11025 Hz effect, 22050 Hz stream)\n",
                  path.c_str(), k.present);
    else
      std::printf("%s: KVAG, %s, %s, %u data bytes%s\n", path.c_str(), k.stereo ? "stereo" : "mono",
                  k.rate ? (std::to_string(k.rate) + " Hz").c_str() : "default rate", k.claimed,
                  k.claimed > k.present ? (" (file holds only " + std::to_string(k.present) + ")").c_str() : "");
    PrintLevels(s, b);
  }
  return rc;
}

CommandRegistrar regWav2Kvag("wav2kvag", "IN.wav [OUT.vag]", "convert a 16-bit PCM WAV (mono or stereo) to KVAG with the game's own import", Wav2Kvag);
CommandRegistrar regKvag2Wav("kvag2wav", "IN.vag OUT.wav [--rate HZ]", "decode a KVAG to a 16-bit WAV; a headerless file is mono ADPCM at --rate HZ (1000 to 192000, default 11025)", Kvag2Wav);
CommandRegistrar regSoundInfo("soundinfo", "FILE...", "format, rate, length, peak and RMS levels, loop edges and the loop gap the game plays of KVAG and WAV files", SoundInfo);

}  // namespace
