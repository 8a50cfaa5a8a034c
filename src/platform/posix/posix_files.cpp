// POSIX file primitives: stat and directory reads, folders, reading opens, the atomic replace through an unnamed or a named temporary, stale temporaries.
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/os_files.h"
#include "platform/posix/posix_system.h"

struct OsTemporary {
  int fd;
  bool unnamed;     // an O_TMPFILE file, named only at the commit
  std::string dir;  // the destination's folder
  std::string name; // the named temporary's path; empty for an unnamed one
};

namespace {

std::string FolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? std::string(path, static_cast<size_t>(slash - path)) : std::string(".");
}

bool WriteAll(int fd, const void* data, size_t length) {
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    ssize_t n = write(fd, p, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

void SyncFolder(const std::string& dir) {
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

bool g_forceNamed = false;  // test switch: no O_TMPFILE

// The process id in a temporary's name ".tavro-write-PID-N", given the part after the prefix;
// 0 when the name is not of that form.
long PidOfTemporary(const char* p) {
  long pid = 0;
  if (*p < '1' || *p > '9') return 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    pid = pid * 10 + (*p - '0');
    if (pid > 0x3FFFFFFF) return 0;
  }
  if (*p != '-' || !p[1]) return 0;
  for (++p; *p >= '0' && *p <= '9'; ++p) {
  }
  return *p ? 0 : pid;
}

// True for the six name characters mkstemp gave the temporaries of earlier builds.
bool IsMkstempSuffix(const char* p) {
  int n = 0;
  for (; (*p >= '0' && *p <= '9') || (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'); ++p) ++n;
  return n == 6 && !*p;
}

// Earlier builds named their temporaries ".tavro-write-XXXXXX" without a process id; such a
// file is a writer's only while it is written, which takes well under this long.
constexpr time_t kNamelessTemporaryAge = 600;

// The time file changes are stamped with: Linux takes the coarse clock (a tick behind the exact
// one), so a file written just after a moment read from the exact clock may seem older than it.
int64_t FileClockNs() {
  timespec now{};
#ifdef CLOCK_REALTIME_COARSE
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  clock_gettime(CLOCK_REALTIME, &now);
#endif
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// When this process started, on the clock of file times: taken as the program loads, and again in
// the child of a fork, a process of its own.
int64_t g_startedNs = 0;
const bool g_startNoted = [] {
  g_startedNs = FileClockNs();
  pthread_atfork(nullptr, nullptr, [] { g_startedNs = FileClockNs(); });
  return true;
}();

// Removes the temporaries in `dir` that no running writer owns: ".tavro-write-PID-N" whose
// process no longer runs, or whose process id is this process's own but which was last written
// before it started (a killed run whose id came back: a PID namespace starts every run with the
// same few ids), and the nameless form of earlier builds once unchanged for ten minutes. Only
// regular files are removed.
void RemoveStaleTemporaries(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const time_t now = time(nullptr);
  while (dirent* e = readdir(d)) {
    if (std::strncmp(e->d_name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) != 0) continue;
    const char* rest = e->d_name + sizeof kTemporaryPrefix - 1;
    const std::string path = dir + "/" + e->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (const long pid = PidOfTemporary(rest)) {
      if (pid == getpid() ? PosixChangedNs(st) >= g_startedNs
                          : kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
        continue;
    } else if (!IsMkstempSuffix(rest) || now - st.st_mtime < kNamelessTemporaryAge) {
      continue;
    }
    unlink(path.c_str());
  }
  closedir(d);
}

// The name of this process's next temporary in `dir`: "DIR/.tavro-write-PID-N".
std::string TemporaryName(const std::string& dir) {
  static unsigned serial = 0;
  return dir + "/" + kTemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

// A named temporary "DIR/.tavro-write-PID-N" opened for writing; fd -1 when none can be made.
// The process id in the name lets a later writer tell whether it is stale.
int MakeNamedTemporary(const std::string& dir, std::string* name) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string tmp = TemporaryName(dir);
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      *name = std::move(tmp);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Copies the whole content of `from` into `to` (both regular files), for an unnamed temporary
// that cannot be named in its folder.
bool CopyContent(int from, int to) {
  char buf[65536];
  for (off_t at = 0;;) {
    ssize_t n = pread(from, buf, sizeof buf, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(to, buf, static_cast<size_t>(n))) return false;
    at += n;
  }
}

// Gives the temporary `fd` the permissions of the file at `path` it is to replace (its owner
// and group too, where this process may), or 0644 when there is none.
bool TakeOverMode(int fd, const char* path) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return fchmod(fd, 0644) == 0;
  if (st.st_uid != geteuid() || st.st_gid != getegid()) (void)!fchown(fd, st.st_uid, st.st_gid);
  return fchmod(fd, st.st_mode & 07777) == 0;
}

// Commits the named temporary `fd` at `name` over `path`; removes the temporary on failure.
bool RenameNamed(int fd, const std::string& name, const char* path) {
  bool ok = TakeOverMode(fd, path) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(name.c_str(), path) != 0) ok = false;
  if (!ok) unlink(name.c_str());
  return ok;
}

// Opens the regular file at `path` for reading: anything else is refused before it is opened,
// and the open itself never waits (a FIFO put in its place meanwhile opens at once and is
// refused by its type). -1 when refused; the size into *size.
int OpenRegular(const char* path, uint64_t* size) {
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  *size = static_cast<uint64_t>(st.st_size);
  return fd;
}

}  // namespace

bool OsQueryEntry(const char* path, bool followLinks, OsEntry* out) {
  struct stat st;
  if ((followLinks ? stat(path, &st) : lstat(path, &st)) != 0) return false;
  out->type = S_ISREG(st.st_mode)   ? OsEntryType::Regular
              : S_ISDIR(st.st_mode) ? OsEntryType::Folder
              : S_ISLNK(st.st_mode) ? OsEntryType::Link
                                    : OsEntryType::Other;
  out->size = static_cast<uint64_t>(st.st_size);
  out->changedNs = PosixChangedNs(st);
  return true;
}

bool OsNamesIgnoreCase() { return false; }

int64_t OsNowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool OsListFolder(const char* path, void (*visit)(void* context, const char* name), void* context) {
  DIR* d = opendir(path);
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    visit(context, e->d_name);
  }
  closedir(d);
  return true;
}

bool OsRealPath(const char* path, char* out, size_t capacity) {
  char real[PATH_MAX];
  if (!realpath(path, real)) return false;
  const size_t len = std::strlen(real);
  if (len + 1 > capacity) return false;
  std::memcpy(out, real, len + 1);
  return true;
}

bool OsCreateFolder(const char* path) { return mkdir(path, 0700) == 0; }

bool OsFileWritable(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && (st.st_mode & S_IWUSR) && faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

bool OsReadableFileSize(const char* path, uint64_t* size) {
  const int fd = OpenRegular(path, size);
  if (fd < 0) return false;
  close(fd);
  return PosixContentSized(path);
}

std::FILE* OsOpenRead(const char* path, uint64_t* size) {
  const int fd = OpenRegular(path, size);
  if (fd < 0) return nullptr;
  if (!PosixContentAtHand(path)) {
    close(fd);
    return nullptr;
  }
  // Reads block as usual once the file is open (F_SETFL keeps the access mode).
  std::FILE* f = fcntl(fd, F_SETFL, 0) == -1 ? nullptr : fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

OsTemporary* OsCreateTemporary(const char* destination) {
  std::string dir = FolderOf(destination);
  RemoveStaleTemporaries(dir);
  // An unnamed file gets its temporary name only once it is complete and flushed, so a process
  // killed while writing leaves nothing behind.
  int ufd = g_forceNamed ? -1 : PosixOpenUnnamed(dir.c_str());
  if (ufd >= 0) return new OsTemporary{ufd, true, std::move(dir), {}};
  std::string name;
  int fd = MakeNamedTemporary(dir, &name);
  if (fd < 0) return nullptr;
  return new OsTemporary{fd, false, std::move(dir), std::move(name)};
}

bool OsWriteTemporary(OsTemporary* t, const void* data, size_t length) { return WriteAll(t->fd, data, length); }

bool OsFlushTemporary(OsTemporary* t) { return fsync(t->fd) == 0; }

bool OsCommitTemporary(OsTemporary* t, const char* destination) {
  bool ok = false;
  if (t->unnamed) {
    int named = TakeOverMode(t->fd, destination) ? PosixNameUnnamed(t->fd, t->dir, destination) : 0;
    if (named < 0) {
      // No name can be given to the unnamed file here: go through a named temporary.
      std::string name;
      const int fd = MakeNamedTemporary(t->dir, &name);
      if (fd >= 0) {
        if (CopyContent(t->fd, fd)) {
          named = RenameNamed(fd, name, destination) ? 1 : 0;
        } else {
          close(fd);
          unlink(name.c_str());
        }
      }
    }
    close(t->fd);
    ok = named == 1;
    if (ok) SyncFolder(t->dir);
  } else {
    ok = RenameNamed(t->fd, t->name, destination);
    if (ok) SyncFolder(t->dir);
  }
  delete t;
  return ok;
}

void OsForceNamedTemporaries(bool on) { g_forceNamed = on; }

void OsDiscardTemporary(OsTemporary* t) {
  close(t->fd);
  if (!t->name.empty()) unlink(t->name.c_str());
  delete t;
}
