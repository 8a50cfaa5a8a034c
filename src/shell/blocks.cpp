// The block table: every live dynamic buffer, heap below 4 MiB, page memory from 4 MiB up.
#include "shell/blocks.h"

#include <cstdlib>

#include "platform/platform.h"
#include "shell/app.h"

// Hands out dynamic buffers and records the address and size of each in a fixed table, so they can
// be counted or freed from one place. AllocBlock takes the lowest empty slot, and FreeBlockRaw
// finds that slot again by address. A null address marks a slot as empty, so address, size and
// running total must change together.
BlockTableRecord BlockTable;

void ClearBlockTable() {
  for (int i = 0; i < kBlockSlots; ++i) {
    BlockTable.slotAddresses[i] = nullptr;
    BlockTable.slotSizes[i] = 0;
  }
  BlockTable.totalAllocated = 0;
}

void* AllocBlock(uint32_t size) {
  if (size == 0) FatalError("Trying to Allocate 0 Bytes.");
  int slot = 0;
  while (slot < kBlockSlots && BlockTable.slotAddresses[slot]) ++slot;
  if (slot == kBlockSlots) FatalError("No Memory Buffers Left For Allocation.");
  void* p;
  // FreeBlockRaw picks the matching release call from the recorded size alone, so both must test
  // the same threshold: 4194303 bytes come from malloc, 4194304 from the page allocator.
  if (size >= kPageBlockThreshold) {
    p = PlatformPageAlloc(size);
    if (!p) {
      ShowMessage("Virtual Alloc Failed..");
      FatalError("No Memory left For Allocation.");
    }
  } else {
    p = std::malloc(size);
    if (!p) FatalError("No Memory left For Allocation.");
  }
  BlockTable.slotAddresses[slot] = p;
  BlockTable.slotSizes[slot] = size;
  BlockTable.totalAllocated += size;
  return p;
}

void FreeBlockRaw(void** owner) {
  void* p = *owner;
  if (!p) return;
  int slot = 0;
  while (slot < kBlockSlots && BlockTable.slotAddresses[slot] != p) ++slot;
  if (slot == kBlockSlots) return;
  uint32_t size = BlockTable.slotSizes[slot];
  if (size >= kPageBlockThreshold) {
    if (!PlatformPageFree(p, size)) ShowMessage("Virtual Free Failed");
  } else {
    std::free(p);
  }
  BlockTable.totalAllocated -= size;
  *owner = nullptr;
  BlockTable.slotAddresses[slot] = nullptr;
  BlockTable.slotSizes[slot] = 0;
}

void FreeAllBlocks() {
  for (int i = 0; i < kBlockSlots; ++i)
    if (BlockTable.slotAddresses[i]) FreeBlockRaw(&BlockTable.slotAddresses[i]);
}

int LiveBlockCount() {
  int n = 0;
  for (int i = 0; i < kBlockSlots; ++i)
    if (BlockTable.slotAddresses[i]) ++n;
  return n;
}
