// POSIX file layer: case-insensitive name resolution confined to data/, streams, atomic writes, listings.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"

struct PlatformFile {
  FILE* stream;
};

namespace {

constexpr size_t kPathCapacity = 512;
constexpr int kMaxParts = kMaxNameLength / 2 + 1;

// Splits `name` into components (offsets into `copy`), resolving "." and "..". False when the
// name is absolute, carries a drive letter, climbs above the working directory or does not
// start with "data". Works in fixed buffers: no allocation.
bool SplitName(const char* name, char (&copy)[kMaxNameLength + 1], const char* (&parts)[kMaxParts], int* count) {
  if (!name || !name[0]) return false;
  size_t len = std::strlen(name);
  if (len > static_cast<size_t>(kMaxNameLength)) return false;
  if (name[0] == '\\' || name[0] == '/') return false;
  if (len >= 2 && name[1] == ':') return false;
  std::memcpy(copy, name, len + 1);
  int n = 0;
  char* cur = copy;
  for (size_t i = 0; i <= len; ++i) {
    if (copy[i] != '\\' && copy[i] != '/' && copy[i] != '\0') continue;
    copy[i] = '\0';
    if (!std::strcmp(cur, "..")) {
      if (n == 0) return false;
      --n;
    } else if (cur[0] && std::strcmp(cur, ".") != 0) {
      parts[n++] = cur;
    }
    cur = copy + i + 1;
  }
  *count = n;
  return n > 0 && strcasecmp(parts[0], "data") == 0;
}

// Case-insensitive listings of recently searched folders, so that asking for names that do not
// exist (a twin that was never made, for every piece of a deck) reads each folder once. A
// listing is used only while the folder's change time is what it was when it was read, and
// only when that change lay well before the reading, so a change within the file system's
// timestamp granularity is never missed; this process's own writes drop all listings.
struct FolderListing {
  std::string folder;
  timespec changed{};
  std::vector<std::string> names;  // sorted by (lower-case name, name)
};
std::vector<FolderListing> listings;
constexpr size_t kMaxListings = 16;

void ForgetListings() { listings.clear(); }

bool LowerLess(const std::string& a, const std::string& b) {
  int c = strcasecmp(a.c_str(), b.c_str());
  return c != 0 ? c < 0 : a < b;
}

// The listing of `folder` when it can be trusted or read now; null when the folder cannot be read
// or changed too recently to be kept.
const FolderListing* Listing(const char* folder) {
  struct stat st;
  if (stat(folder, &st) != 0) return nullptr;
  for (size_t i = 0; i < listings.size(); ++i) {
    FolderListing& l = listings[i];
    if (l.folder != folder) continue;
    if (l.changed.tv_sec == st.st_mtim.tv_sec && l.changed.tv_nsec == st.st_mtim.tv_nsec) return &l;
    listings.erase(listings.begin() + static_cast<long>(i));
    break;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (now.tv_sec - st.st_mtim.tv_sec < 2) return nullptr;
  DIR* d = opendir(folder);
  if (!d) return nullptr;
  FolderListing l;
  l.folder = folder;
  l.changed = st.st_mtim;
  while (dirent* e = readdir(d)) l.names.emplace_back(e->d_name);
  closedir(d);
  std::sort(l.names.begin(), l.names.end(), LowerLess);
  if (listings.size() >= kMaxListings) listings.erase(listings.begin());
  listings.push_back(std::move(l));
  return &listings.back();
}

// Appends to `path` (holding a folder) the entry of that folder equal to `want` without
// regard to case: the exact name when it exists, else the first case-insensitive match in
// name order. False (path unchanged) when none.
bool AppendMatch(char (&path)[kPathCapacity], const char* want) {
  size_t base = std::strlen(path);
  size_t wlen = std::strlen(want);
  if (base + 1 + wlen + 1 > kPathCapacity) return false;
  path[base] = '/';
  std::memcpy(path + base + 1, want, wlen + 1);
  struct stat st;
  if (lstat(path, &st) == 0) return true;
  path[base] = '\0';
  char best[kMaxNameLength + 1] = "";
  if (const FolderListing* l = Listing(path)) {
    auto it = std::lower_bound(l->names.begin(), l->names.end(), want,
                               [](const std::string& n, const char* w) { return strcasecmp(n.c_str(), w) < 0; });
    if (it != l->names.end() && strcasecmp(it->c_str(), want) == 0) std::memcpy(best, it->c_str(), wlen + 1);
  } else {
    DIR* d = opendir(path);
    if (!d) return false;
    while (dirent* e = readdir(d)) {
      if (strcasecmp(e->d_name, want) == 0 && (!best[0] || std::strcmp(e->d_name, best) < 0))
        std::memcpy(best, e->d_name, wlen + 1);  // equal ignoring case: same length
    }
    closedir(d);
  }
  if (!best[0]) return false;
  path[base] = '/';
  std::memcpy(path + base + 1, best, wlen + 1);
  return true;
}

// Resolves a program name into `out` (relative to the working directory, slashes).
bool Resolve(const char* name, bool create, char (&out)[kPathCapacity]) {
  char copy[kMaxNameLength + 1];
  const char* parts[kMaxParts];
  int count = 0;
  if (!SplitName(name, copy, parts, &count)) return false;
  char path[kPathCapacity] = ".";
  for (int i = 0; i < count; ++i) {
    if (AppendMatch(path, parts[i])) continue;
    if (!create || i + 1 != count) return false;
    size_t base = std::strlen(path), len = std::strlen(parts[i]);
    if (base + 1 + len + 1 > kPathCapacity) return false;
    path[base] = '/';
    std::memcpy(path + base + 1, parts[i], len + 1);
  }
  std::memcpy(out, path + 2, std::strlen(path + 2) + 1);
  return true;
}

bool Resolve(const char* name, bool create, std::string* out) {
  char p[kPathCapacity];
  if (!Resolve(name, create, p)) return false;
  *out = p;
  return true;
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

// Names the finished unnamed file `fd` in `dir` and renames it over `path`. 1 on success,
// 0 when the rename fails, -1 when the file cannot be given a name here (the caller falls back).
int NameAndRename(int fd, const std::string& dir, const std::string& path) {
  static unsigned serial = 0;
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::string tmp = dir + "/.tavro-write-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    int r = linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW);
    if (r != 0 && errno != EEXIST) r = linkat(fd, "", AT_FDCWD, tmp.c_str(), AT_EMPTY_PATH);
    if (r != 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (rename(tmp.c_str(), path.c_str()) == 0) return 1;
    unlink(tmp.c_str());
    return 0;
  }
  return -1;
}

// Removes the named temporaries ".tavro-write-PID-N" in `dir` whose process no longer runs:
// what a process killed between naming its finished file and the rename left behind.
void RemoveStaleTemporaries(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const char prefix[] = ".tavro-write-";
  while (dirent* e = readdir(d)) {
    if (std::strncmp(e->d_name, prefix, sizeof prefix - 1) != 0) continue;
    const char* p = e->d_name + sizeof prefix - 1;
    long pid = 0;
    bool digits = *p >= '1' && *p <= '9';
    for (; digits && *p >= '0' && *p <= '9'; ++p)
      if (pid <= 0x3FFFFFFF) pid = pid * 10 + (*p - '0');
    if (!digits || *p != '-' || !p[1] || pid > 0x3FFFFFFF) continue;
    for (++p; *p >= '0' && *p <= '9'; ++p) {
    }
    if (*p) continue;
    if (pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlink((dir + "/" + e->d_name).c_str());
  }
  closedir(d);
}

void SyncFolder(const std::string& dir) {
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

// Writes through a temporary file next to `path`; `fill` writes the content into the fd and
// may be called twice. The content is written into an unnamed file first, so that a process
// killed while writing leaves no stray file behind; where unnamed files are not available it
// goes through a named temporary.
template <class Fill>
bool ReplaceAtomically(const std::string& path, Fill fill) {
  ForgetListings();
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
#ifdef O_TMPFILE
  int ufd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (ufd >= 0) {
    if (!(fchmod(ufd, 0644) == 0 && fill(ufd) && fsync(ufd) == 0)) {
      close(ufd);
      return false;
    }
    const int named = NameAndRename(ufd, dir, path);
    close(ufd);
    if (named == 1) {
      SyncFolder(dir);
      RemoveStaleTemporaries(dir);
    }
    if (named >= 0) return named == 1;
  }
#endif
  std::string tmp = dir + "/.tavro-write-XXXXXX";
  std::vector<char> tmpl(tmp.begin(), tmp.end());
  tmpl.push_back('\0');
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, 0644) == 0 && fill(fd) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmpl.data(), path.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(tmpl.data());
    return false;
  }
  SyncFolder(dir);
  return true;
}

}  // namespace

bool PlatformResolvePath(const char* name, bool create, char* out, size_t capacity) {
  std::string p;
  if (!Resolve(name, create, &p) || p.size() + 1 > capacity) return false;
  std::memcpy(out, p.c_str(), p.size() + 1);
  return true;
}

PlatformFile* PlatformOpenRead(const char* name) {
  char p[kPathCapacity];
  if (!Resolve(name, false, p)) return nullptr;
  struct stat st;
  if (stat(p, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  FILE* f = std::fopen(p, "rb");
  if (!f) return nullptr;
  return new PlatformFile{f};
}

int64_t PlatformFileSize(const char* name) {
  char p[kPathCapacity];
  if (!Resolve(name, false, p)) return -1;
  int fd = open(p, O_RDONLY);
  if (fd < 0) return -1;
  struct stat st;
  int64_t size = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
  close(fd);
  return size;
}

uint64_t PlatformFileLength(PlatformFile* f) {
  struct stat st;
  if (fstat(fileno(f->stream), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

size_t PlatformRead(PlatformFile* f, void* dst, size_t count) {
  return std::fread(dst, 1, count, f->stream);
}

char* PlatformReadLine(PlatformFile* f, char* buffer, int capacity) {
  if (capacity < 2) return nullptr;
  return std::fgets(buffer, capacity, f->stream);
}

void PlatformClose(PlatformFile* f) {
  if (!f) return;
  std::fclose(f->stream);
  delete f;
}

bool PlatformWriteFileAtomic(const char* name, const void* data, size_t length) {
  std::string p;
  if (!Resolve(name, true, &p)) return false;
  struct stat st;
  if (stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  return ReplaceAtomically(p, [&](int fd) { return length == 0 || WriteAll(fd, data, length); });
}

bool PlatformCopyFile(const char* src, const char* dst) {
  std::string sp, dp;
  if (!Resolve(src, false, &sp) || !Resolve(dst, true, &dp)) return false;
  struct stat st;
  if (stat(sp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (stat(dp.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  int in = open(sp.c_str(), O_RDONLY);
  if (in < 0) return false;
  bool ok = ReplaceAtomically(dp, [&](int fd) {
    if (lseek(in, 0, SEEK_SET) != 0) return false;
    char buf[65536];
    for (;;) {
      ssize_t n = read(in, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) return true;
      if (!WriteAll(fd, buf, static_cast<size_t>(n))) return false;
    }
  });
  close(in);
  return ok;
}

bool PlatformWildcardMatch(const char* pattern, const char* name) {
  // Iterative match with backtracking to the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    char pc = *pattern, nc = *name;
    if (pc == '*') {
      star = pattern++;
      resume = name;
    } else if (pc && (pc == '?' || std::tolower(static_cast<unsigned char>(pc)) ==
                                       std::tolower(static_cast<unsigned char>(nc)))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

int PlatformFindFiles(const char* pattern, char (*slots)[256], int maxSlots) {
  if (!pattern || maxSlots <= 0) return 0;
  size_t len = std::strlen(pattern);
  if (len == 0 || len > static_cast<size_t>(kMaxNameLength)) return 0;
  const char* cut = pattern + len;
  while (cut > pattern && cut[-1] != '\\' && cut[-1] != '/') --cut;
  std::string folder(pattern, static_cast<size_t>(cut - pattern));
  std::string last(cut);
  if (last.empty() || folder.empty()) return 0;
  std::string dir;
  if (!Resolve(folder.c_str(), false, &dir)) return 0;
  DIR* d = opendir(dir.c_str());
  if (!d) return 0;
  std::vector<std::string> names;
  while (dirent* e = readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    if (std::strlen(e->d_name) > static_cast<size_t>(kMaxNameLength)) continue;
    if (PlatformWildcardMatch(last.c_str(), e->d_name)) names.emplace_back(e->d_name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  int n = 0;
  for (const auto& s : names) {
    if (n >= maxSlots) break;
    std::memcpy(slots[n], s.c_str(), s.size() + 1);
    ++n;
  }
  return n;
}
