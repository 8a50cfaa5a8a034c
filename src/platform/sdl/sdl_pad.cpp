// SDL backend's game controllers: SDL's GameController API turned into the keys of pad_keys.h.
#include "platform/pad_keys.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kMaxPads = 4;
// A slot is free while `controller` is null. The stick fields remember which direction's key was
// last pressed, so that its release can be sent later.
struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  int stickX = 0, stickY = 0;  // the left stick's directions, -1, 0 or +1
};
Pad gPads[kMaxPads];
bool gStarted = false;

PadControl ButtonControl(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadControl::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadControl::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadControl::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadControl::Right;
    case SDL_CONTROLLER_BUTTON_A: return PadControl::A;
    case SDL_CONTROLLER_BUTTON_B: return PadControl::B;
    case SDL_CONTROLLER_BUTTON_START: return PadControl::Start;
    default: return PadControl::Other;
  }
}

// Looks among the open slots only; null for a controller that got no slot, whose axis events are
// then dropped.
Pad* FindPad(SDL_JoystickID id) {
  for (Pad& p : gPads)
    if (p.controller && p.id == id) return &p;
  return nullptr;
}

// A stick axis that changed direction lets the old direction's key go and presses the new one.
void MoveStick(int& direction, int value, PadControl negative, PadControl positive, void (*key)(int, bool)) {
  const int now = StickDirection(direction, value);
  if (now == direction) return;
  // The release goes before the press: a stick thrown from -1 straight to +1 in one event sends
  // the negative key up, then the positive key down.
  if (direction != 0) key(PadKey(direction < 0 ? negative : positive), false);
  if (now != 0) key(PadKey(now < 0 ? negative : positive), true);
  direction = now;
}

void ReleaseStick(Pad& p, void (*key)(int, bool)) {
  MoveStick(p.stickX, 0, PadControl::Left, PadControl::Right, key);
  MoveStick(p.stickY, 0, PadControl::Up, PadControl::Down, key);
}

}  // namespace

void SdlPadStart() {
  // A failed start leaves this false, so a later call tries again; after a success SDL's subsystem
  // count is not raised twice.
  if (gStarted) return;
  // No controller support on this system is not an error: the keyboard plays as ever.
  gStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool SdlPadTranslate(const SDL_Event& e, void (*key)(int vk, bool down)) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      for (Pad& p : gPads) {
        if (p.controller) continue;
        p = Pad{};
        // Here `which` is a device index, good only for opening; later events carry the instance
        // id, so the slot keeps that.
        p.controller = SDL_GameControllerOpen(e.cdevice.which);
        if (p.controller) p.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p.controller));
        break;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Pad* p = FindPad(e.cdevice.which)) {
        // Must come before the slot is reset, which forgets the stick's directions: a held
        // direction's key would then never get its release.
        ReleaseStick(*p, key);
        SDL_GameControllerClose(p->controller);
        *p = Pad{};
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // A button whose key is 0 sends nothing, yet its event still counts as handled.
      if (const int vk = PadKey(ButtonControl(e.cbutton.button))) key(vk, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* p = FindPad(e.caxis.which)) {
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          MoveStick(p->stickX, e.caxis.value, PadControl::Left, PadControl::Right, key);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
          MoveStick(p->stickY, e.caxis.value, PadControl::Up, PadControl::Down, key);
      }
      return true;
    default: return false;
  }
}
