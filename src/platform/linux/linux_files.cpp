// Linux file services: nanosecond times, O_TMPFILE files named through /proc/self/fd, the program path from /proc/self/exe.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/os_files.h"
#include "platform/posix/posix_system.h"

// Supplies the Linux side of the shared POSIX layer: an unnamed file is opened in a folder, then
// linked under a temporary name and renamed onto its destination. The content and background-copy
// hooks give fixed answers.
int64_t PosixChangedNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

int PosixOpenUnnamed(const char* dir) {
#ifdef O_TMPFILE
  return open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
#else
  (void)dir;
  return -1;
#endif
}

int PosixNameUnnamed(int fd, const std::string& dir, const char* path) {
  static unsigned serial = 0;
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::string tmp = dir + "/" + kTemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(++serial);
    // linkat cannot replace an existing entry, so the file first gets a temporary name; a name
    // already taken moves on to the next serial.
    int r = linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW);
    if (r != 0 && errno != EEXIST) r = linkat(fd, "", AT_FDCWD, tmp.c_str(), AT_EMPTY_PATH);
    if (r != 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // 1 means in place, 0 that the rename failed and the name was removed, -1 that no name was
    // made.
    if (rename(tmp.c_str(), path) == 0) return 1;
    unlink(tmp.c_str());
    return 0;
  }
  return -1;
}

bool PosixContentAtHand(const char*) { return true; }

bool PosixContentSized(const char*) { return true; }

bool PosixSharedLockTaken(const char*, int) { return true; }

void PosixSharedLockReleasing(const char*) {}

bool OsCopyInBackground(const char*, const char*) { return false; }

bool OsProgramPath(char* out, size_t capacity) {
  if (capacity < 2) return false;
  const ssize_t n = readlink("/proc/self/exe", out, capacity - 1);
  // readlink truncates silently and adds no terminator, so a full buffer counts as too small: with
  // capacity 16, 14 bytes pass and 15 are refused.
  if (n <= 0 || static_cast<size_t>(n) >= capacity - 1 || out[0] != '/') return false;
  out[n] = '\0';
  return true;
}
