// POSIX locks between processes (flock on a lock file, and the system's own lock where copies share no file system) and the waiting open.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <string>

#include "platform/os_files.h"
#include "platform/posix/posix_system.h"

struct OsLock {
  int fd;
  std::string path;
};

OsLock* OsLockFile(const char* path, int waitMs) {
  int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
  // flock needs no write access: a lock file this process may only read still locks.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Polls so that the wait is bounded; a lock is held only for the few milliseconds of a save.
  for (int waited = 0;; waited += 5) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (PosixSharedLockTaken(path, waitMs - waited)) return new OsLock{fd, path};
      flock(fd, LOCK_UN);
      break;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) break;
    timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  close(fd);
  return nullptr;
}

void OsUnlock(OsLock* lock) {
  if (!lock) return;
  PosixSharedLockReleasing(lock->path.c_str());
  flock(lock->fd, LOCK_UN);
  close(lock->fd);
  delete lock;
}

// POSIX has no sharing modes: an open is never refused because another program holds the file.
std::FILE* OsOpenReadWaiting(const char* path, uint64_t* size) { return OsOpenRead(path, size); }
