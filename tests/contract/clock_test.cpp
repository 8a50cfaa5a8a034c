// The clock's contract on every backend: ticks, waits, the present spacing, page memory.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/platform.h"

namespace {

TEST(Clock, AWaitReturnsOnceItsTimeHasPassed) {
  for (uint32_t ms : {0u, 1u, 7u, 25u, 60u}) {
    SCOPED_TRACE(ms);
    const uint32_t since = PlatformTicks();
    PlatformWaitUntil(since, ms);
    EXPECT_GE(PlatformTicks() - since, ms);
  }
}

TEST(Clock, TicksNeverGoBack) {
  uint32_t last = PlatformTicks();
  for (int i = 0; i < 2000; ++i) {
    if (i % 100 == 0) PlatformWaitUntil(PlatformTicks(), 1);
    const uint32_t now = PlatformTicks();
    ASSERT_LT(now - last, 0x80000000u) << "went back from " << last << " to " << now;
    last = now;
  }
}

// Presents in a row, and frames not shown, end at least kPresentSpacingMs apart.
TEST(Clock, PresentsAreSpacedAlike) {
  constexpr int kPresents = 6;
  const uint32_t start = PlatformTicks();
  for (int i = 0; i <= kPresents; ++i) PlatformFinishPresent();
  EXPECT_GE(PlatformTicks() - start, kPresents * kPresentSpacingMs);
}

TEST(Memory, PagesComeZeroedAndGoBack) {
  constexpr size_t kSize = 3 * 1024 * 1024 + 5;
  auto* p = static_cast<unsigned char*>(PlatformPageAlloc(kSize));
  ASSERT_NE(p, nullptr);
  size_t nonZero = 0;
  for (size_t i = 0; i < kSize; ++i) nonZero += p[i] != 0;
  EXPECT_EQ(nonZero, 0u);
  std::memset(p, 0xA5, kSize);
  EXPECT_TRUE(PlatformPageFree(p, kSize));
}

}  // namespace
