// The window's contract on every backend: the message queue, the key latch, activity and focus, minimising, the system pointer.
#include <gtest/gtest.h>

#include <vector>

#include "contract/contract_support.h"
#include "contract/probe.h"

namespace {

using Queue = WindowContract;
using Keys = WindowContract;
using Activity = WindowContract;

// Moves, buttons and keys come out in the order they went in, each once; a peek removes nothing.
TEST_F(Queue, PeekKeepsAndGetTakesInOrder) {
  ProbePointer(10, 20);
  ProbeButton(1, true);
  ProbeButton(1, false);
  ProbePointer(30, 40);
  ProbeButton(2, true);
  ProbeButton(2, false);
  ProbeKey(27, true);
  ProbeKey(27, false);
  ProbeSync();
  ASSERT_TRUE(PlatformPeekMessage());
  ASSERT_TRUE(PlatformPeekMessage());
  const std::vector<PlatformMessage> got = InputOf(TakeMessages());
  struct Want {
    MessageKind kind;
    int x, y, key;
  };
  const Want want[] = {{MessageKind::MouseMove, 10, 20, 0}, {MessageKind::LeftDown, 0, 0, 0},
                       {MessageKind::LeftUp, 0, 0, 0},      {MessageKind::MouseMove, 30, 40, 0},
                       {MessageKind::RightDown, 0, 0, 0},   {MessageKind::RightUp, 0, 0, 0},
                       {MessageKind::KeyDown, 0, 0, 27},    {MessageKind::KeyUp, 0, 0, 27}};
  // The system may add moves of its own (the pointer entering the window): what was sent
  // must come out in order among them.
  size_t at = 0;
  for (const PlatformMessage& m : got) {
    if (at == std::size(want)) break;
    const Want& w = want[at];
    if (m.kind != w.kind) continue;
    if (w.kind == MessageKind::MouseMove && (m.x != w.x || m.y != w.y)) continue;
    if ((w.kind == MessageKind::KeyDown || w.kind == MessageKind::KeyUp) && m.key != w.key) continue;
    ++at;
  }
  EXPECT_EQ(at, std::size(want)) << "message " << at << " of the sequence did not come; " << got.size() << " came";
  PlatformMessage none{MessageKind::Close, 1, 1, 1, 1};
  EXPECT_FALSE(PlatformGetMessage(&none));
  EXPECT_EQ(none.kind, MessageKind::None);
  EXPECT_FALSE(PlatformPeekMessage());
}

// The key codes the program polls: each press comes as a message with its code and reads down.
TEST_F(Keys, EveryCodeTheProgramUsesArrives) {
  for (int vk : {13, 27, 37, 38, 39, 40, 115, int('A'), int('Z'), int('0'), int('9')}) {
    SCOPED_TRACE(vk);
    ProbeKey(vk, true);
    ProbeSync();
    bool down = false;
    for (const PlatformMessage& m : TakeMessages()) down = down || (m.kind == MessageKind::KeyDown && m.key == vk);
    EXPECT_TRUE(down);
    EXPECT_EQ(PlatformKeyState(vk), 0x8000);
    ProbeKey(vk, false);
    ProbeSync();
    TakeMessages();
    EXPECT_EQ(PlatformKeyState(vk), 0);
  }
}

// A tap between two polls reads down at the next poll, once; a held key reads down at every
// poll until it is released.
TEST_F(Keys, ATapReadsDownOnceAndAHeldKeyUntilReleased) {
  ProbeKey('S', true);
  ProbeKey('S', false);
  ProbeSync();
  TakeMessages();
  EXPECT_EQ(PlatformKeyState('S'), 0x8000);
  EXPECT_EQ(PlatformKeyState('S'), 0);

  ProbeKey(39, true);
  ProbeSync();
  TakeMessages();
  EXPECT_EQ(PlatformKeyState(39), 0x8000);
  EXPECT_EQ(PlatformKeyState(39), 0x8000);
  ProbeKey(39, false);
  ProbeSync();
  TakeMessages();
  EXPECT_EQ(PlatformKeyState(39), 0);
  EXPECT_EQ(PlatformKeyState(0), 0);
  EXPECT_EQ(PlatformKeyState(256), 0);
  EXPECT_EQ(PlatformKeyState(-1), 0);
}

TEST_F(Activity, FollowsTheFocus) {
  if (!ProbeFocus(false)) GTEST_SKIP() << ProbeName() << " gives no window the focus";
  TakeMessages();
  EXPECT_FALSE(PlatformWindowActive());
  ASSERT_TRUE(ProbeFocus(true));
  TakeMessages();
  EXPECT_TRUE(PlatformWindowActive());
}

// Asked for, the focus comes back to the window where the backend can take it.
TEST_F(Activity, FocusWindowTakesTheFocus) {
  if (!PlatformHasFeature(PlatformFeature::FocusRequest)) GTEST_SKIP() << ProbeName() << " cannot take the focus";
  ASSERT_TRUE(ProbeFocus(false));
  TakeMessages();
  ASSERT_FALSE(PlatformWindowActive());
  PlatformFocusWindow();
  ProbeSync();
  TakeMessages();
  EXPECT_TRUE(PlatformWindowActive());
}

// Minimised, the window is neither shown nor active; restored, it is shown again.
TEST_F(Activity, MinimisedUntilRestored) {
  EXPECT_FALSE(PlatformWindowMinimised());
  if (!ProbeMinimise(true)) GTEST_SKIP() << ProbeName() << " cannot minimise a window";
  TakeMessages();
  EXPECT_EQ(PlatformWindowMinimised(), PlatformHasFeature(PlatformFeature::MinimisedQuery));
  EXPECT_FALSE(PlatformWindowActive());
  ASSERT_TRUE(ProbeMinimise(false));
  TakeMessages();
  EXPECT_FALSE(PlatformWindowMinimised());
}

// Hidden by the program, the system pointer does not show over the window; shown, it does.
TEST_F(Activity, ThePointerHidesAndShows) {
  ProbePointer(kProbeWidth / 2, kProbeHeight / 2);
  PlatformShowPointer(false);
  ProbeSync();
  TakeMessages();
  bool shown = true;
  if (!ProbePointerShown(&shown)) GTEST_SKIP() << ProbeName() << ": the pointer cannot be read";
  EXPECT_FALSE(shown);
  PlatformShowPointer(true);
  ProbeSync();
  TakeMessages();
  ASSERT_TRUE(ProbePointerShown(&shown));
  EXPECT_TRUE(shown);
}

}  // namespace
