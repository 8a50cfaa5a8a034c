// Fuzz target: the location script reader (keywords, fields, property and hot-spot lines) and a
// scene update over the table it leaves.
#include <cstdlib>
#include <cstring>
#include "scene/location_script.h"
#include "scene/scene_objects.h"
#include "script_lines.h"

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
