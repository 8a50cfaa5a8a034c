// Browser file services under the POSIX primitives: modification times, no unnamed temporaries, no program file, the page's hooks.
#include "platform/web/web_files.h"

#include <sys/stat.h>

#include <string>

#include "platform/os_files.h"
#include "platform/posix/posix_system.h"

namespace {
WebFileHooks g_hooks{};
}  // namespace

void WebSetFileHooks(const WebFileHooks& hooks) { g_hooks = hooks; }

int64_t PosixChangedNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The in-memory and IndexedDB file systems have no O_TMPFILE: every replace writes a named
// temporary and renames it.
int PosixOpenUnnamed(const char*) { return -1; }

int PosixNameUnnamed(int, const std::string&, const char*) { return -1; }

bool PosixContentAtHand(const char* path) { return !g_hooks.contentAtHand || g_hooks.contentAtHand(path); }

bool PosixContentSized(const char* path) { return !g_hooks.contentSized || g_hooks.contentSized(path); }

bool PosixSharedLockTaken(const char* lockPath, int waitMs) {
  return !g_hooks.lockTaken || g_hooks.lockTaken(lockPath, waitMs);
}

void PosixSharedLockReleasing(const char* lockPath) {
  if (g_hooks.lockReleasing) g_hooks.lockReleasing(lockPath);
}

bool OsCopyInBackground(const char* src, const char* dst) {
  return g_hooks.copyInBackground && g_hooks.copyInBackground(src, dst);
}

// The page has no program file; the backend fixes both data roots itself.
bool OsProgramPath(char*, size_t) { return false; }
