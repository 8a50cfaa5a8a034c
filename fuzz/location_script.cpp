// Fuzz target: the location script reader (keywords, fields, every object kind loaded from fixture
// files, property and hot-spot lines), scene updates with drawing, and the release of every block.
#include <cstdlib>
#include <cstring>
#include "fuzz_support.h"
#include "gfx/image.h"
#include "scene/location.h"
#include "scene/location_script.h"
#include "scene/scene_objects.h"
#include "script_lines.h"
#include "shell/blocks.h"

namespace {
int BaseBlocks = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string script =
      "ENVIRONMENT rain.vag\nSOUNDEFX data\\sounds\\fx7.vag 7\nSET_NAME Ember\n"
      "2DTRANSANIM data\\bkdrops\\back21\\ember.spr 400 300 4 14\nSET_NAME BigPounder\nSET_TRAIL Ember\n"
      "SET_TARGET 1\n2DTRANSANIM data\\bkdrops\\back21\\big.spr 40 30 1 15\n"
      "2DTRANSFILE a.tga aa.tga 10 30\n2DFILE note.tga 60 30\nSET_SPOT 12 668 80 64 64\n"
      "2DTRANS2ANIM r.spr 20 20 3 12\n2DANIM w.spr 30 30 2 1000\n";
  const std::string odd = ";2DFILE a 1 2\n#2DFILE a 1 2\nx2DANIMx s 1 2 1 12\nSET_SPOT 1 2 3\nSET_NAME\n";
  fuzzsupport::MaybeWriteSeeds({Bytes(script.begin(), script.end()), Bytes(odd.begin(), odd.end())});
  fuzzsupport::EnterTempData();
  ClearBlockTable();
  std::vector<uint16_t> px(6 * 4, 0x1234);
  px[0] = 0;
  WriteFixtureFile(".", "data\\p.tga", MakeTga16(6, 4, px));
  std::vector<FixtureFrame> frames;
  for (int k = 0; k < 8; ++k) frames.push_back(SolidFrame(4, 4, uint16_t(0x0421 * (k + 1)), 0x7FFF));
  WriteFixtureFile(".", "data\\s.spr", MakeSpriteSet(frames));
  BaseBlocks = LiveBlockCount();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int cursor = 0;
  LocationLine line;
  ForEachScriptLine(data, size, [&](const char* text) {
    if (!ParseLocationLine(text, &line)) return;
    if (line.keyword < 0 || line.keyword >= KeywordCount) std::abort();
    if (line.keyword == KeywordEnvironment || line.keyword == KeywordSoundEfx) return;
    // Files named by object lines are the fixtures, so every kind loads for real.
    const bool anim = line.keyword >= Keyword2DAnim;
    std::strcpy(line.word[0], anim ? "data\\s.spr" : "data\\p.tga");
    std::strcpy(line.word[1], "data\\p.tga");
    cursor = ApplyLocationLine(line, cursor);
    if (cursor > kSceneSlots) std::abort();
  });
  for (int i = 0; i < 6; ++i) {
    StartInstance(SceneObjects[i].name, i * 9, i * 7, i % 5, i - 3, -1, i == 2 ? -1 : i);
    UpdateScene(1);
  }
  FreeLocation();
  if (LiveBlockCount() != BaseBlocks) std::abort();  // every block a script object loaded is freed
  return 0;
}
