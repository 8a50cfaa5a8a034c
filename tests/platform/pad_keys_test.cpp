// Game controllers as keys: the buttons' keys and the left stick's directions with their hysteresis.
#include <gtest/gtest.h>

#include "platform/pad_keys.h"

namespace {

// The numbers are Windows virtual-key codes: 37 to 40 are the arrows, 13 Enter, 8 Backspace and 27
// Escape. A control without a key gives 0.
TEST(PadKeys, ButtonsPressTheKeysThePlayerKnows) {
  const struct {
    PadControl control;
    int key;
  } cases[] = {{PadControl::Up, 38},   {PadControl::Down, 40}, {PadControl::Left, 37}, {PadControl::Right, 39},
               {PadControl::A, 13},    {PadControl::B, 8},     {PadControl::Start, 27}, {PadControl::Other, 0}};
  for (const auto& c : cases) EXPECT_EQ(PadKey(c.control), c.key) << static_cast<int>(c.control);
}

// The result depends on the previous direction: 12000 keeps a held 1 but does not start one from
// 0. A swing to the far side, 1 at -16384, gives -1 at once without a 0 between.
TEST(PadKeys, TheStickTakesADirectionPastHalfWayAndLetsGoInsideAQuarter) {
  const struct {
    int previous, value, direction;
  } cases[] = {
      {0, 0, 0},           {0, 16383, 0},       {0, 16384, 1},       {0, -16384, -1},    {0, -16383, 0},
      {1, 8192, 1},        {1, 8191, 0},        {-1, -8192, -1},     {-1, -8191, 0},     {1, -16384, -1},
      {-1, 32767, 1},      {0, -32768, -1},     {1, 12000, 1},       {0, 12000, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StickDirection(c.previous, c.value), c.direction) << c.previous << " at " << c.value;
}

}  // namespace
