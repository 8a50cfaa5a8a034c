// Fuzz target: the location script reader (keywords, fields, property and hot-spot lines) and a
// scene update over the table it leaves.
#include <cstdlib>
#include <cstring>
#include "scene/location_script.h"
#include "scene/scene_objects.h"
#include "fuzz_support.h"
#include "script_lines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string script =
      "ENVIRONMENT rain.vag\nSOUNDEFX data\\sounds\\fx7.vag 7\nSET_NAME Ember\n"
      "2DTRANSANIM data\\bkdrops\\back21\\ember.spr 400 300 4 14\nSET_NAME BigPounder\nSET_TRAIL Ember\n"
      "SET_TARGET 1\n2DTRANSANIM data\\bkdrops\\back21\\big.spr 400 300 4 15\n"
      "2DTRANSFILE a.tga aa.tga 100 530\n2DFILE note.tga 60 30\nSET_SPOT 12 668 80 64 64\n";
  const std::string odd = ";2DFILE a 1 2\n#2DFILE a 1 2\nx2DANIMx s 1 2 1 12\nSET_SPOT 1 2 3\nSET_NAME\n";
  fuzzsupport::MaybeWriteSeeds({Bytes(script.begin(), script.end()), Bytes(odd.begin(), odd.end())});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(SceneObjects, 0, sizeof SceneObjects);
  int cursor = 0;
  LocationLine line;
  ForEachScriptLine(data, size, [&](const char* text) {
    if (!ParseLocationLine(text, &line)) return;
    if (line.keyword < 0 || line.keyword >= KeywordCount) std::abort();
    // Lines that load files need real content; the rest act on the table.
    if (line.keyword >= KeywordSetTarget && line.keyword <= KeywordSetName) {
      cursor = ApplyLocationProperty(line, cursor);
    } else if (IsObjectKeyword(line.keyword)) {
      if (cursor < kSceneSlots) {
        // Stand-in for the loaded object: a moving picture-less object of the line's position.
        SceneObject& o = SceneObjects[cursor];
        o.kind = 1;
        o.x = line.number[0];
        o.velocityY = line.number[1] & 3;
        o.lifetime = line.number[1] & 15;
        ++cursor;
      }
    }
  });
  if (cursor > kSceneSlots) std::abort();
  for (int i = 0; i < 8; ++i) {
    StartInstance(SceneObjects[i].name, i, i, AnimOnceVanish, 0, -1, -1);
    UpdateScene(0);
  }
  return 0;
}
