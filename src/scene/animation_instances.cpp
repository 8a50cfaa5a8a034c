// Animation instances: starting objects by name and the per-frame update and draw of the scene table.
#include <cstring>
#include "cards/random.h"
#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "scene/scene_objects.h"
#include "shell/input.h"
#include "shell/ticks.h"
#include "sound/effects.h"

namespace {

// Positions come from scripts; they wrap like 32-bit machine arithmetic instead of overflowing.
int32_t WrapAdd(int32_t a, int32_t b) {
  // Unsigned addition wraps by definition, while signed overflow would be undefined: 2147483647 +
  // 1 comes out as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

const uint8_t* SpriteSetOf(const SceneObject& o) { return reinterpret_cast<const uint8_t*>(o.graphic.pixels); }

// A missing set counts as 0 frames, so Draw shows nothing for it.
int FrameCountOf(const SceneObject& o) {
  const uint8_t* set = SpriteSetOf(o);
  return set ? SpriteFrameCount(set) : 0;
}

void RunHotSpots() {
  if (!IsMouseClicked(0, 0, Screen.width, Screen.height, 1)) return;
  for (SceneObject& o : SceneObjects) {
    // The lowest matching slot takes the click where spots overlap. Clearing spotSound afterwards
    // makes the spot sound once until it is set again.
    if (o.spotSound != 0 &&
        IsMouseOver(o.spotLeft, o.spotTop, WrapAdd(o.spotLeft, o.spotWidth), WrapAdd(o.spotTop, o.spotHeight))) {
      PlayEffect(o.spotSound, EffectsLevel, EffectsLevel);
      o.spotSound = 0;
      return;
    }
  }
}

void ShedTrails() {
  for (int i = kSceneSlots - 1; i >= 0; --i) {
    const SceneObject& o = SceneObjects[i];
    // Only vertical speed counts here: an object moving purely sideways sheds nothing.
    if (o.kind == 0 || o.trailLink <= 0 || o.velocityY == 0) continue;
    char name[32];
    std::memcpy(name, SceneObjects[o.trailLink - 1].name, sizeof name);
    name[31] = '\0';
    // A remainder of 0 to 30 shifts x by +16 down to -14, so the trail scatters about the object.
    const int r = NextRandom() % 31;
    StartInstance(name, WrapAdd(o.x, 16 - r), WrapAdd(o.y, 24), AnimOnceVanish, 0, -1, 60);
  }
}

void Animate(SceneObject& o, uint32_t now) {
  if (o.kind < 2 || o.animMode == AnimStill || o.animMode == AnimHidden || o.fps == 0) return;
  // UpdateScene has already taken 1 off the lifetime. It is given back here and taken again only
  // when a frame step is due, so a running animation's lifetime counts frame steps, not updates: 5
  // becomes 4, then 5 again, and stays at 5 until a step leaves 4.
  if (o.lifetime != 0) o.lifetime += 1;
  const int frames = FrameCountOf(o);
  const int64_t period = 1000 / o.fps;
  // The unsigned difference stays right when the tick counter wraps. At 10 fps the period is 100,
  // so a step needs 101 ticks or more; a late call still advances one frame only.
  if (static_cast<int64_t>(static_cast<uint32_t>(now - o.lastFrameTime)) <= period) return;
  if (o.lifetime != 0) o.lifetime -= 1;
  o.currentFrame += 1;
  if (o.currentFrame >= frames) {
    if (o.animMode == AnimOnceVanish) {
      o.kind = 0;
    } else if (o.animMode == AnimOnceHold) {
      // With 0 frames this gives -1, which Draw's lower bound rejects.
      o.currentFrame = frames - 1;
      o.animMode = AnimStill;
    } else {
      // AnimLoop, and any mode the script names that has no meaning of its own: frame numbers wrap
      // modulo the frame count, as the sprite drawing does, so the animation keeps cycling.
      o.currentFrame = frames > 0 ? o.currentFrame % frames : 0;
    }
  }
  o.lastFrameTime = now;
}

void Draw(SceneObject& o) {
  if (o.kind >= 2) {
    // With zero size, left and top below equal x and y, so animations are placed by that point,
    // while pictures are centred on it.
    o.graphic.width = 0;
    o.graphic.height = 0;
  }
  const int64_t w = o.graphic.width, h = o.graphic.height;
  const int64_t left = o.x - w / 2, top = o.y - h / 2;
  SetClipRect(0, 0, Screen.width, Screen.height);
  // The sums are 64-bit, so extreme script positions cannot overflow here.
  if (o.x + 2 * w < 0 || left > Screen.width || o.y + 2 * h < 0 || top > Screen.height) return;
  if (!o.graphic.pixels) return;
  switch (o.kind) {
    case 0: DrawImageKeyed(&o.graphic, static_cast<int>(left), static_cast<int>(top)); break;
    case 1:
      if (o.mask.pixels) DrawImageBlended(&o.graphic, &o.mask, static_cast<int>(left), static_cast<int>(top));
      break;
    case 2:
    case 3:
    case 4: {
      static constexpr int kDrawModes[] = {0, 2, 3};
      if (o.currentFrame >= 0 && o.currentFrame < FrameCountOf(o))
        DrawSpriteFrame(SpriteSetOf(o), static_cast<int>(left), static_cast<int>(top), o.currentFrame, 1.0f, kDrawModes[o.kind - 2]);
      break;
    }
    default: break;
  }
}

}  // namespace

int StartInstance(const char* name, int x, int y, int mode, int velocityX, int velocityY, int lifetime) {
  // No object bears the empty name: free slots and instances have it.
  if (!name || !name[0]) return 0;
  int t = 0;
  while (t < kSceneSlots && std::strcmp(SceneObjects[t].name, name) != 0) ++t;
  if (t == kSceneSlots) return 0;
  int s = 0;
  while (s < kSceneSlots && SceneObjects[s].kind > 0) ++s;
  if (s == kSceneSlots) return 0;

  // This keeps the slot's old graphic, mask and position, so all of them are overwritten below.
  ClearSceneObject(s);
  SceneObject& o = SceneObjects[s];
  const SceneObject& tpl = SceneObjects[t];
  o.templateSlot = t + 1;
  o.name[0] = '\0';
  // Only the block pointer is shared, so the instance must not outlive the location that loaded
  // it.
  o.graphic = tpl.graphic;
  o.mask = tpl.mask;
  o.x = x;
  o.y = y;
  o.kind = tpl.kind;
  o.animMode = o.kind >= 2 ? mode : 0;
  o.fps = tpl.fps;
  o.trailLink = tpl.trailLink;
  o.velocityX = velocityX;
  o.velocityY = velocityY;
  o.currentFrame = 0;
  // A zero time makes the first step due as soon as the tick count itself exceeds one period.
  o.lastFrameTime = 0;
  if (lifetime >= 0) o.lifetime = lifetime;
  else o.lifetime = (o.kind >= 2 && o.kind <= 4) ? FrameCountOf(tpl) : 0;
  if (tpl.startSound != 0 && tpl.trailLink == 0) PlayEffect(tpl.startSound, EffectsLevel, EffectsLevel);
  return s;
}

void UpdateScene(int draw) {
  RunHotSpots();
  // Trails are shed before the loop, so new instances already move in this call.
  ShedTrails();
  const uint32_t now = TickCount();
  for (SceneObject& o : SceneObjects) {
    if (o.kind == 0) continue;
    // Lifetime 0 means no expiry and no motion: the velocity is then ignored.
    if (o.lifetime != 0) {
      o.x = WrapAdd(o.x, o.velocityX);
      o.y = WrapAdd(o.y, o.velocityY);
      o.lifetime -= 1;
      if (o.lifetime <= 0) o.kind = 0;
    }
    Animate(o, now);
    if (draw && o.animMode != AnimHidden) Draw(o);
  }
}
