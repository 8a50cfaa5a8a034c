// Message boxes and the close request on every backend: a box shown with its caption and text until dismissed, the modal service running meanwhile where the system holds the thread (without boxes the call returns at once); a close never lost.
#include <gtest/gtest.h>

#include <vector>

#include "platform/message_queue.h"

#include "contract/contract_support.h"
#include "contract/probe.h"

namespace {

using Boxes = WindowContract;

int gServiceCalls = 0;
int gServiceOutsideBox = 0;
void CountService(bool inBox) {
  ++gServiceCalls;
  if (!inBox) ++gServiceOutsideBox;
}

TEST_F(Boxes, ShownUntilDismissedWithTheServiceRunning) {
  gServiceCalls = gServiceOutsideBox = 0;
  PlatformSetModalService(CountService);
  const bool boxes = PlatformHasFeature(PlatformFeature::MessageBoxes);
  if (boxes) {
    ASSERT_TRUE(ProbeDismissNextBox(600));
  }
  const uint32_t start = PlatformTicks();
  PlatformMessageBox("Sound File data\\sounds\\x.vag Not There..", "...");
  const uint32_t held = PlatformTicks() - start;
  PlatformSetModalService(nullptr);
  TakeMessages();
  if (!boxes) {
    EXPECT_EQ(gServiceCalls, 0) << "the modal service ran on a backend without boxes";
    return;
  }
  EXPECT_GE(held, 500u) << "the call returned before the box was dismissed";
  const ProbeBox box = ProbeLastBox();
  EXPECT_EQ(box.caption, "...");
  if (box.textRead) {
    EXPECT_EQ(box.text, "Sound File data\\sounds\\x.vag Not There..");
  }
  if (PlatformHasFeature(PlatformFeature::ModalLoops)) {
    EXPECT_GE(gServiceCalls, 10) << "the service should run every 20 ms or so for " << held << " ms";
    EXPECT_EQ(gServiceOutsideBox, 0);
  } else {
    EXPECT_EQ(gServiceCalls, 0) << "the modal service ran on a backend without modal loops";
  }
}

// More input than the queue holds before the program takes any: a close request after it is
// never lost. After it the Win32 backend shows no more boxes, so it comes after the box case
// (cases of one file run in their order).
TEST_F(Boxes, ACloseAfterAFloodIsKept) {
  for (int i = 0; i < MessageQueue::kCapacity + 100; ++i) ProbePointer(i % kProbeWidth, 5);
  if (!ProbeClose()) GTEST_SKIP() << ProbeName() << " never asks its window to close";
  ProbeSync();
  const std::vector<PlatformMessage> got = TakeMessages();
  ASSERT_FALSE(got.empty());
  bool close = false;
  for (const PlatformMessage& m : got) close = close || m.kind == MessageKind::Close;
  EXPECT_TRUE(close);
}

}  // namespace
