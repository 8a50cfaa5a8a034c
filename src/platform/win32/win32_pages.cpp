// Windows page memory: committed read-write pages from VirtualAlloc, returned with VirtualFree.
#include <windows.h>

#include "platform/platform.h"

void* PlatformPageAlloc(size_t size) {
  if (size == 0) return nullptr;
  // Committed pages read as zero, as the interface promises.
  return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// MEM_RELEASE frees the whole reservation made by VirtualAlloc; the size must be passed as 0.
bool PlatformPageFree(void* p, size_t) { return p && VirtualFree(p, 0, MEM_RELEASE) != 0; }
