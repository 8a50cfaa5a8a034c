// Memory blocks: the table of every live dynamic buffer, heap below 4 MiB, pages above.
#pragma once
#include <cstdint>

constexpr int kBlockSlots = 8192;
constexpr uint32_t kPageBlockThreshold = 4194304;

struct BlockTableRecord {
  void* slotAddresses[kBlockSlots];
  uint32_t slotSizes[kBlockSlots];
  uint32_t totalAllocated;
};
extern BlockTableRecord BlockTable;

// Empties all slots and sets totalAllocated to 0 (does not free anything).
void ClearBlockTable();
// Returns a block of `size` uninitialised bytes; never returns null (every failure is fatal).
void* AllocBlock(uint32_t size);
// Frees the block `*owner` points to and sets `*owner` to null; null or unknown addresses are ignored.
void FreeBlockRaw(void** owner);
template <class T> inline void FreeBlock(T** owner) {
  void* p = *owner;
  FreeBlockRaw(&p);
  *owner = static_cast<T*>(p);
}
// Frees every block in the table, slot 0 first.
void FreeAllBlocks();
// Number of occupied slots (for tests and soak checks).
int LiveBlockCount();
