// Message boxes on every backend: shown with their caption and text until dismissed, the modal service running meanwhile where the system holds the thread; without boxes, the call returns at once.
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
