// Browser file services under the POSIX primitives: modification times, no unnamed temporaries, no program file.
#include <sys/stat.h>

#include <string>

#include "platform/os_files.h"
#include "platform/posix/posix_system.h"

int64_t PosixChangedNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The in-memory and IndexedDB file systems have no O_TMPFILE: every replace writes a named
// temporary and renames it.
int PosixOpenUnnamed(const char*) { return -1; }

int PosixNameUnnamed(int, const std::string&, const char*) { return -1; }

// The page has no program file; the backend fixes both data roots itself.
bool OsProgramPath(char*, size_t) { return false; }
