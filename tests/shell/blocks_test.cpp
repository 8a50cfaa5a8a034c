// The block table: limits, the heap/page split, freeing by owner and the fatal texts.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cstdint>

#include "shell/blocks.h"

namespace {

TEST(Blocks, AllocateAndFreeTrackTotals) {
  ClearBlockTable();
  void* a = AllocBlock(100);
  char* b = static_cast<char*>(AllocBlock(4194304));  // page memory
  void* c = AllocBlock(4194303);                      // heap
  b[0] = 1;
  b[4194303] = 2;
  // Page memory starts on a page boundary; a heap block carries the allocator's header (the
  // sanitizers' allocators align large heap blocks to pages).
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 4096, 0u);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  EXPECT_NE(reinterpret_cast<uintptr_t>(c) % 4096, 0u);
#endif
  EXPECT_EQ(BlockTable.totalAllocated, 100u + 4194304u + 4194303u);
  EXPECT_EQ(LiveBlockCount(), 3);
  FreeBlock(&b);
  EXPECT_EQ(b, nullptr);
  FreeBlock(&b);  // freeing the same variable again is harmless
  EXPECT_EQ(BlockTable.totalAllocated, 100u + 4194303u);
  // The lowest empty slot is reused.
  void* d = AllocBlock(8);
  EXPECT_EQ(BlockTable.slotAddresses[1], d);
  int outside = 0;
  int* p = &outside;
  FreeBlock(&p);  // not from the table: untouched
  EXPECT_EQ(p, &outside);
  FreeAllBlocks();
  EXPECT_EQ(BlockTable.totalAllocated, 0u);
  EXPECT_EQ(LiveBlockCount(), 0);
  (void)a;
  (void)c;
}

TEST(BlocksDeathTest, FatalTexts) {
  ClearBlockTable();
  EXPECT_EXIT(AllocBlock(0), ::testing::ExitedWithCode(1), "Trying to Allocate 0 Bytes\\.");
  EXPECT_EXIT(
      {
        for (int i = 0; i <= kBlockSlots; ++i) AllocBlock(1);
      },
      ::testing::ExitedWithCode(1), "No Memory Buffers Left For Allocation\\.");
}

// An address-space cap (rlimit) exists on POSIX systems only; the sanitizers' mmap dies under one.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && !defined(_WIN32)
TEST(BlocksDeathTest, FailedPageAllocation) {
  // With the address space capped, a 2 GiB page block cannot be had.
  auto allocUnderCap = [] {
    rlimit r{1u << 30, 1u << 30};
    setrlimit(RLIMIT_AS, &r);
    ClearBlockTable();
    AllocBlock(0x80000000u);
  };
  EXPECT_EXIT(allocUnderCap(),
      ::testing::ExitedWithCode(1), "Virtual Alloc Failed\\.\\.\nNo Memory left For Allocation\\.");
}
#endif

TEST(Blocks, ExactlyFullTableStillWorks) {
  ClearBlockTable();
  for (int i = 0; i < kBlockSlots; ++i) AllocBlock(1);
  EXPECT_EQ(LiveBlockCount(), kBlockSlots);
  FreeAllBlocks();
  EXPECT_EQ(LiveBlockCount(), 0);
}

}  // namespace
