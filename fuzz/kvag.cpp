// Fuzz target: any bytes as a sound file, loaded, decoded, played as an effect and streamed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "shell/blocks.h"
#include "sound/channels.h"
#include "sound/kvag.h"

namespace {

// Writes each input to one file in a private folder and sends it down two paths: loaded as a whole
// block, decoded and played as an effect, then streamed from the file. Setup runs once, and its
// folder, window and sound state carry over between inputs, so a run releases the channel, block
// and stream it used.
std::filesystem::path gDir;

void Setup() {
  namespace fs = std::filesystem;
  gDir = fs::temp_directory_path() / ("tavro-fuzz-kvag-" + std::to_string(std::random_device{}()));
  fs::create_directories(gDir / "data");
  fs::current_path(gDir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
  });
  HeadlessReset();
  PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600);
  HeadlessAudioSetRate(22050);
  SoundInit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  {
    // The inner scope closes the file, so its bytes are flushed before the loader opens it.
    std::ofstream f("data/f.vag", std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  SoundBlock* block = LoadSoundFile("data\\f.vag");
  if (block) {
    const KvagHeader h = ReadKvagHeader(block);
    // Mono gives two samples per data byte, stereo one per channel: 100 bytes fill 200 in a, then
    // 100 each in a and b. The extra element keeps the buffers non-empty when dataLength is 0.
    std::vector<int16_t> a(2 * static_cast<size_t>(h.dataLength) + 1), b(h.dataLength + 1);
    AdpcmState s1{0, 0}, s2{0, 0};
    DecodeAdpcmMono(block + kKvagHeaderSize, a.data(), static_cast<int>(2 * h.dataLength), &s1);
    DecodeAdpcmStereo(block + kKvagHeaderSize, a.data(), b.data(), static_cast<int>(h.dataLength), &s1, &s2);
    PlaySoundBlock(block, 0, 16384, 8192, 700, 0);
    HeadlessAdvance(20);
    SoundUpdate();
    ReleaseChannel(0);
    FreeBlock(&block);
  }
  StartStream("data\\f.vag", 0);
  ServiceStream(0);
  // The cap of 60 steps ends the run even if the stream keeps playing.
  for (int frame = 0; frame < 60 && SoundStreams[0].activity == StreamActivity::Playing; ++frame) {
    HeadlessAdvance(33);
    SoundUpdate();
  }
  StopStream(0);
  return 0;
}
