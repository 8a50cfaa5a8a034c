// The data roots of an installed game: the XDG user folder, the installed content beside the program or at its prefix.
#include "platform/data_roots.h"

#include <cstdlib>
#include <cstring>

#include <cstdio>

#include "platform/file_names.h"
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
  const char* problem = "";  // why there is none, when path is ""
};
Root user, installed;
bool workingDataIgnored = false;

// An absolute path: "/..." or, on Windows, a drive ("C:/...").
bool Absolute(const char* p) {
  return p && (p[0] == '/' || (((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z') && p[1] == ':' && p[2] == '/'));
}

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
#ifdef _WIN32
  r.problem = r.path[0] ? "" : "LOCALAPPDATA is not set";  // the only source of a Windows user folder
#else
  r.problem = r.path[0] ? "" : "no user folder was given";
#endif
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

const char* UserDataFolderProblem(const char* xdgDataHome, const char* home) {
  char folder[kOsPathCapacity];
  if (UserDataFolder(xdgDataHome, home, folder, sizeof folder)) return "";
  if (Absolute(xdgDataHome)) return "XDG_DATA_HOME is too long for a path";
  if (!home) return "HOME is not set";
  if (!home[0]) return "HOME is empty";
  if (!Absolute(home)) return "HOME is not an absolute path";
  return "HOME is too long for a path";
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
  if (const char* back = programPath ? std::strrchr(programPath, '\\') : nullptr; back && (!slash || back > slash))
    slash = back;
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
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    UserDataFolder(xdg, home, user.path, sizeof user.path);
    user.problem = UserDataFolderProblem(xdg, home);
  }
  return user.path;
}

const char* UserDataRootProblem() {
  UserDataRoot();
  return user.problem;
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

bool WorkingDataIgnored() { return workingDataIgnored; }
void SetWorkingDataIgnored(bool ignored) { workingDataIgnored = ignored; }

namespace {

// Appends `text` to out (capacity bytes, terminated), cutting what does not fit.
void Add(char* out, size_t capacity, const char* text) {
  const size_t n = std::strlen(out);
  if (n + 1 < capacity) std::snprintf(out + n, capacity - n, "%s", text);
}

// Paths shown to the player use the system's own separator.
void NativeSeparators(char* path) {
#ifdef _WIN32
  for (char* c = path; *c; ++c)
    if (*c == '/') *c = '\\';
#else
  (void)path;
#endif
}

// The absolute form of a root: a relative one ("./data") from the working directory's real path.
void AbsoluteRoot(const char* root, char* out, size_t capacity) {
  out[0] = '\0';
  if (!OsRealPath(root, out, capacity)) {
    char here[kOsPathCapacity];
    if (!Absolute(root) && OsRealPath(".", here, sizeof here))
      std::snprintf(out, capacity, "%s/%s", here, root[0] == '.' && root[1] == '/' ? root + 2 : root);
    else
      std::snprintf(out, capacity, "%s", root);
  }
  NativeSeparators(out);
}

}  // namespace

bool PlatformWritePath(const char* name, char* out, size_t capacity) {
  if (capacity == 0) return false;
  out[0] = '\0';
  char root[kPathCapacity];
  if (!DataWriteRoot(name, root)) return false;  // refused
  if (!root[0]) {
    Add(out, capacity, UserDataRootProblem());
    return false;
  }
  DataPath p;
  if (ResolveDataName(name, true, &p)) {
    // An existing file where it lies; a new one in the real folder that would receive it.
    char* cut = std::strrchr(p.disk, '/');
    OsEntry e;
    if (OsQueryEntry(p.disk, false, &e) || !cut) {
      AbsoluteRoot(p.disk, out, capacity);
      return out[0] != '\0';
    }
    *cut = '\0';
    char folder[kOsPathCapacity];
    AbsoluteRoot(p.disk, folder, sizeof folder);
    const int n = std::snprintf(out, capacity, "%s/%s", folder, cut + 1);
    NativeSeparators(out);
    return n > 0 && static_cast<size_t>(n) < capacity;
  }
  // Folders on the way are missing (or the root itself: a user folder not made yet, or one that
  // cannot be): the root, then the rest of the name as given.
  AbsoluteRoot(root, out, capacity);
  const char* rest = name + 4;  // after "data"
  for (size_t i = std::strlen(out); *rest && i + 1 < capacity; ++rest, ++i) {
    out[i] = *rest == '\\' ? '/' : *rest;
    out[i + 1] = '\0';
  }
  NativeSeparators(out);
  return *rest == '\0';
}

bool PlatformDiskPath(const char* name, char* out, size_t capacity) {
  if (capacity == 0) return false;
  out[0] = '\0';
  DataPath p;
  if (ResolveDataName(name, false, &p)) {
    AbsoluteRoot(p.disk, out, capacity);
    return out[0] != '\0';
  }
  return PlatformWritePath(name, out, capacity);
}

bool PlatformMissingContent(char* out, size_t capacity) {
  DataPath roots[2];
  const int n = ResolveDataFolders("data", roots);
  for (int i = 0; i < n; ++i)
    if (DataRootHoldsContent(roots[i].root)) return false;
  if (capacity == 0) return true;
  out[0] = '\0';
  Add(out, capacity, "The game's content (its data folder) was not found. Looked in: ");
  char where[3][kOsPathCapacity];
  int listed = 0;
  auto list = [&](const char* root) {
    if (!root[0]) return;
    AbsoluteRoot(root, where[listed], sizeof where[listed]);
    for (int i = 0; i < listed; ++i)
      if (std::strcmp(where[i], where[listed]) == 0) return;  // the same folder by two ways
    if (listed) Add(out, capacity, ", ");
    Add(out, capacity, where[listed++]);
  };
  if (!WorkingDataIgnored()) list("data");
  list(UserDataRoot());
  list(InstalledDataRoot());
  if (!listed) Add(out, capacity, "nowhere");
#ifdef _WIN32
  Add(out, capacity, ". Unpack the whole zip and start tavro.exe from its folder.");
#else
  Add(out, capacity, ". Run the set-up (bash scripts/setup.sh) or install the package.");
#endif
  return true;
}

namespace {

// True when a file can be created in the folder `folder` (a temporary, removed at once).
bool FolderWritable(const char* folder) {
  char probe[kOsPathCapacity];
  const int n = std::snprintf(probe, sizeof probe, "%s/.tavro-probe", folder);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof probe) return false;
  OsTemporary* t = OsCreateTemporary(probe);
  if (!t) return false;
  OsDiscardTemporary(t);
  return true;
}

}  // namespace

bool UseProgramFolderRoots(const char* programPath, const char* userFolder) {
  char folder[kOsPathCapacity];
  const int n = programPath ? std::snprintf(folder, sizeof folder, "%s", programPath) : -1;
  if (n <= 0 || static_cast<size_t>(n) + 6 >= sizeof folder) return false;
  for (char* c = folder; *c; ++c)
    if (*c == '\\') *c = '/';
  char* cut = std::strrchr(folder, '/');
  if (!cut) return false;
  *cut = '\0';
  char marker[kOsPathCapacity + 16], data[kOsPathCapacity + 16];
  std::snprintf(marker, sizeof marker, "%s/%s", folder, kInstalledMarker);
  std::snprintf(data, sizeof data, "%s/data", folder);
  if (std::strlen(marker) >= kOsPathCapacity) return false;
  OsEntry e;
  const bool content = DataRootHoldsContent(data);
  const bool installed =
      content && ((OsQueryEntry(marker, true, &e) && e.type == OsEntryType::Regular) || !FolderWritable(data));
  if (installed) {
    PlatformSetDataRoots(userFolder ? userFolder : "", data);
    SetWorkingDataIgnored(true);
    return true;
  }
  PlatformSetDataRoots("", data);
  SetWorkingDataIgnored(false);
  return false;
}
