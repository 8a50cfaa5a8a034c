// The data roots of an installed game: the XDG user folder, the installed content beside the program or at its prefix.
#include "platform/data_roots.h"

#include <cstdlib>
#include <cstring>

#include "platform/os_files.h"
#include "platform/platform.h"

// Where the install puts the content, relative to the programs' folder and absolute (set by
// the install rules; a build without them has no installed content).
#ifndef TAVRO_DATA_FROM_BIN
#define TAVRO_DATA_FROM_BIN ""
#endif
#ifndef TAVRO_INSTALLED_DATA
#define TAVRO_INSTALLED_DATA ""
#endif

namespace {

struct Root {
  bool known = false;  // found or fixed; otherwise found at the next use
  char path[kOsPathCapacity] = "";
};
Root user, installed;

bool Absolute(const char* p) { return p && p[0] == '/'; }

// Stores `base` without its trailing slashes, then `tail`, into `out`; false when it does not fit.
bool Join(const char* base, const char* tail, char* out, size_t capacity) {
  size_t n = std::strlen(base);
  while (n > 1 && base[n - 1] == '/') --n;
  const size_t t = std::strlen(tail);
  if (n + t + 1 > capacity) return false;
  std::memcpy(out, base, n);
  std::memcpy(out + n, tail, t + 1);
  return true;
}

void Fix(Root& r, const char* path) {
  r.known = path != nullptr;
  r.path[0] = '\0';
  if (path && std::strlen(path) < sizeof r.path) std::memcpy(r.path, path, std::strlen(path) + 1);
}

}  // namespace

bool UserDataFolder(const char* xdgDataHome, const char* home, char* out, size_t capacity) {
  if (capacity == 0) return false;
  out[0] = '\0';
  const bool ok = Absolute(xdgDataHome) ? Join(xdgDataHome, "/tavro/data", out, capacity)
                  : Absolute(home)      ? Join(home, "/.local/share/tavro/data", out, capacity)
                                        : false;
  if (!ok) out[0] = '\0';
  return ok;
}

bool InstalledDataFolder(const char* programPath, const char* relative, const char* fallback, char* out,
                         size_t capacity) {
  if (capacity == 0) return false;
  out[0] = '\0';
  auto folder = [&](const char* candidate) {
    OsEntry e;
    return OsRealPath(candidate, out, capacity) && OsQueryEntry(out, true, &e) && e.type == OsEntryType::Folder;
  };
  char candidate[kOsPathCapacity];
  const char* slash = programPath ? std::strrchr(programPath, '/') : nullptr;
  if (Absolute(programPath) && relative && relative[0] && slash) {
    const size_t dir = static_cast<size_t>(slash - programPath);
    const size_t rel = std::strlen(relative);
    if (dir + 1 + rel + 1 <= sizeof candidate) {
      std::memcpy(candidate, programPath, dir + 1);
      std::memcpy(candidate + dir + 1, relative, rel + 1);
      if (folder(candidate)) return true;
    }
  }
  if (Absolute(fallback) && folder(fallback)) return true;
  out[0] = '\0';
  return false;
}

const char* UserDataRoot() {
  if (!user.known) {
    user.known = true;
    UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), user.path, sizeof user.path);
  }
  return user.path;
}

const char* InstalledDataRoot() {
  if (!installed.known) {
    installed.known = true;
    char program[kOsPathCapacity];
    if (!OsProgramPath(program, sizeof program)) program[0] = '\0';
    InstalledDataFolder(program, TAVRO_DATA_FROM_BIN, TAVRO_INSTALLED_DATA, installed.path, sizeof installed.path);
  }
  return installed.path;
}

bool CreateUserRoot() {
  const char* root = UserDataRoot();
  char path[kOsPathCapacity];
  const size_t n = std::strlen(root);
  if (n == 0 || n >= sizeof path) return false;
  std::memcpy(path, root, n + 1);
  // Each prefix ending before a '/', then the whole path.
  for (size_t i = 1; i <= n; ++i) {
    if (path[i] != '/' && path[i] != '\0') continue;
    const char keep = path[i];
    path[i] = '\0';
    OsEntry e;
    const bool ok = (OsQueryEntry(path, true, &e) || (OsCreateFolder(path) && OsQueryEntry(path, true, &e)) ||
                     OsQueryEntry(path, true, &e)) &&  // made meanwhile by another process
                    e.type == OsEntryType::Folder;
    path[i] = keep;
    if (!ok) return false;
  }
  return true;
}

void PlatformSetDataRoots(const char* userFolder, const char* installedContent) {
  Fix(user, userFolder);
  Fix(installed, installedContent);
}
