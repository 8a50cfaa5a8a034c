// POSIX locks between processes (flock on a lock file, and the system's own lock where copies share no file system) and the waiting open.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "platform/os_files.h"
#include "platform/posix/posix_system.h"

struct OsLock {
  int fd;
  std::string path;
};

namespace {

// The lock files this process holds. flock already refuses a second lock of one on Linux; the
// browser's file system grants every flock, so there the list is what refuses it.
std::vector<std::string>& HeldHere() {
  static std::vector<std::string> list;
  return list;
}

bool HeldInThisProcess(const char* path) {
  return std::find(HeldHere().begin(), HeldHere().end(), path) != HeldHere().end();
}

}  // namespace

OsLock* OsLockFile(const char* path, int waitMs, bool* held) {
  if (held) *held = false;
  // O_NOFOLLOW: a link in the lock file's place fails the open (ELOOP).
  int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
  // flock needs no write access: a lock file this process may only read still locks.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a FIFO or device put in its place
    close(fd);
    return nullptr;
  }
  // Polls so that the wait is bounded; a lock is held only for the few milliseconds of a save.
  for (int waited = 0;; waited += 5) {
    const bool here = HeldInThisProcess(path);
    if (!here && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (PosixSharedLockTaken(path, waitMs - waited)) {
        HeldHere().push_back(path);
        return new OsLock{fd, path};
      }
      flock(fd, LOCK_UN);
      if (held) *held = true;  // another copy holds the lock its file system shares (a tab)
      break;
    }
    if (!here && errno != EWOULDBLOCK && errno != EINTR) break;
    if (waited >= waitMs) {
      if (held) *held = true;
      break;
    }
    timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  close(fd);
  return nullptr;
}

void OsUnlock(OsLock* lock) {
  if (!lock) return;
  auto& list = HeldHere();
  const auto it = std::find(list.begin(), list.end(), lock->path);
  if (it != list.end()) list.erase(it);
  PosixSharedLockReleasing(lock->path.c_str());
  flock(lock->fd, LOCK_UN);
  close(lock->fd);
  delete lock;
}

// POSIX has no sharing modes: an open is never refused because another program holds the file.
std::FILE* OsOpenReadWaiting(const char* path, uint64_t* size) { return OsOpenRead(path, size); }
