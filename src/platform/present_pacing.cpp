// Present pacing shared by every backend: the spacing wait and the present log.
#include "platform/present_pacing.h"

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace {

// The log named by TAVRO_PRESENT_LOG, opened at its first use; null when not asked for.
std::FILE* PresentLog() {
  static std::FILE* log = [] {
    const char* path = std::getenv("TAVRO_PRESENT_LOG");
    return path && *path ? std::fopen(path, "ab") : nullptr;
  }();
  return log;
}

}  // namespace

uint32_t PresentPacer::Finish() {
  if (std::FILE* log = PresentLog()) {
    std::fputc(shown_, log);
    std::fflush(log);  // read while the program runs
  }
  shown_ = '.';
  const uint32_t start = PlatformTicks();
  if (any_) PlatformWaitUntil(last_, kPresentSpacingMs);
  any_ = true;
  last_ = PlatformTicks();
  return last_ - start;
}
