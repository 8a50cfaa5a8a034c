// POSIX page memory: anonymous private mappings.
#include <sys/mman.h>

#include "platform/platform.h"

void* PlatformPageAlloc(size_t size) {
  if (size == 0) return nullptr;
  void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, which is not null.
  return p == MAP_FAILED ? nullptr : p;
}

// Pass the size allocated: a smaller one can leave trailing pages mapped.
bool PlatformPageFree(void* p, size_t size) { return munmap(p, size) == 0; }
