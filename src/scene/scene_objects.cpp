// The scene object table and the clearing of one slot.
#include "scene/scene_objects.h"

SceneObject SceneObjects[kSceneSlots] = {};

void ClearSceneObject(int slot) {
  if (slot < 0 || slot >= kSceneSlots) return;
  SceneObject& o = SceneObjects[slot];
  const Image graphic = o.graphic, mask = o.mask;
  const int32_t x = o.x, y = o.y;
  o = SceneObject{};
  o.graphic = graphic;
  o.mask = mask;
  o.x = x;
  o.y = y;
}
