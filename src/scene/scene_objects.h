// Scene objects: the 1024-slot table of pictures, animations and hot spots, and animation instances.
#pragma once
#include <cstdint>
#include "gfx/image.h"

constexpr int kSceneSlots = 1024;
enum AnimMode : int32_t { AnimStill = 0, AnimLoop = 1, AnimOnceVanish = 2, AnimOnceHold = 3, AnimHidden = 4 };

struct SceneObject {
  int32_t kind;        // 0 still, 1 masked picture, 2/3/4 animation (draw mode 0/2/3), 255 hot spot
  Image graphic;       // kinds 2-4: pixels holds the sprite set block
  Image mask;
  int32_t x, y;
  int32_t animMode;
  int32_t fps;
  int32_t currentFrame;
  uint32_t lastFrameTime;
  int32_t velocityX, velocityY;
  int32_t lifetime;
  int32_t templateSlot;  // 0 script object, template slot + 1 for an instance
  char name[32];
  int8_t trailLink;      // slot + 1 of the trail source, 0 none
  int32_t startSound;
  int32_t targetNumber;
  int32_t spotSound;
  int32_t spotLeft, spotTop, spotWidth, spotHeight;
};
extern SceneObject SceneObjects[kSceneSlots];

// Zeroes every field except x, y, graphic and mask; slots outside the table are ignored.
void ClearSceneObject(int slot);
// Adds an instance of the lowest slot named `name` (exact, case-sensitive; the empty name never
// matches) in the lowest free slot (kind 0 or less), sharing its graphics, at (x, y) with the mode
// (animations only), velocity and lifetime (negative: the template's frame count, 0 for
// pictures); plays the template's start sound unless it has a trail link. Returns the slot, 0 when
// no template or no free slot was found.
int StartInstance(const char* name, int x, int y, int mode, int velocityX, int velocityY, int lifetime);
// One frame of the scene: hot-spot clicks, trail shedding, then motion, animation (one tick
// reading per call) and, when `draw` is set, drawing of every slot in ascending order.
void UpdateScene(int draw);
