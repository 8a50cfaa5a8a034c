// The SDL backend's game controllers: a virtual controller's D-pad, left stick, A, B and Start press the game's keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// Lets SDL deliver what the controller did, taken as the program's pump takes it.
void Drain() {
  PlatformMessage m;
  for (int i = 0; i < 5; ++i) {
    while (PlatformPeekMessage()) PlatformGetMessage(&m);
    SDL_Delay(2);
  }
}

// Reads the key as a frame's poll does, twice: a press seen once stays seen until released.
bool Down(int vk) { return PlatformKeyState(vk) != 0; }

TEST(SdlPad, AControllersDpadStickAndButtonsAreTheKeys) {
  // The dummy driver has no window the system focuses: controller events come all the same.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  char name[] = "test_sdl";
  char* argv[] = {name, nullptr};
  ASSERT_TRUE(PlatformInit(1, argv));
  ASSERT_TRUE(PlatformCreateWindow("Tavro:", WindowKind::Bordered, 800, 600)) << SDL_GetError();
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  pad.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  pad.name = "test pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  Drain();  // the backend opens the controller as it comes

  const struct {
    int button, vk;
  } buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 38},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 40}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 37},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 39}, {SDL_CONTROLLER_BUTTON_A, 13},        {SDL_CONTROLLER_BUTTON_B, 8},
      {SDL_CONTROLLER_BUTTON_START, 27},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.vk);
    EXPECT_FALSE(Down(b.vk));
    SDL_JoystickSetVirtualButton(joystick, b.button, 1);
    Drain();
    EXPECT_TRUE(Down(b.vk));
    SDL_JoystickSetVirtualButton(joystick, b.button, 0);
    Drain();
    EXPECT_FALSE(Down(b.vk));
  }
  // A button the game has no use for presses nothing.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 1);
  Drain();
  for (int vk = 1; vk < 256; ++vk) EXPECT_FALSE(Down(vk)) << vk;
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_X, 0);

  // The left stick: down past half way, held a little above a quarter, let go inside it; left.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 30000);
  Drain();
  EXPECT_TRUE(Down(40));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 9000);
  Drain();
  EXPECT_TRUE(Down(40));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 4000);
  Drain();
  EXPECT_FALSE(Down(40));
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
  Drain();
  EXPECT_TRUE(Down(37));
  EXPECT_FALSE(Down(39));
  // Unplugged while held: the key goes up.
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  Drain();
  EXPECT_FALSE(Down(37));
}

}  // namespace
