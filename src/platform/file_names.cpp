// Data names: splitting a program name, the data roots in lookup order, matching each component on disk without regard to case.
#include "platform/file_names.h"

#include <cstring>

#include "platform/data_roots.h"
#include "platform/file_listing.h"
#include "platform/os_files.h"

namespace {

constexpr int kMaxParts = kMaxNameLength / 2 + 1;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
  return n > 0 && CompareNoCase(parts[0], "data") == 0;
}

// Appends "/" and `name` to the path in `path` (room for `capacity` chars); false when it does not fit.
bool AppendTo(char* path, size_t capacity, const char* name) {
  size_t base = std::strlen(path), len = std::strlen(name);
  if (base + 1 + len + 1 > capacity) return false;
  path[base] = '/';
  std::memcpy(path + base + 1, name, len + 1);
  return true;
}

// True when the canonical path `real` is the canonical folder `root` or lies inside it.
bool InRoot(const char* root, const char* real) {
  const size_t n = std::strlen(root);
  if (std::strncmp(root, real, n) != 0) return false;
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  return real[n] == '\0' || separator(real[n]) || (n > 0 && separator(root[n - 1]));
}

// Appends `name` to `path` after a '/'; false (path unchanged) when it does not fit.
bool Append(char (&path)[kPathCapacity], const char* name) { return AppendTo(path, kPathCapacity, name); }

// Appends to `path` (holding a folder) the entry of that folder equal to `want` without
// regard to case: the exact name when it exists, else the first case-insensitive match in
// name order (searched for only where the file system does not match case itself). Sets
// *link when that entry is a link. False (path unchanged) when none.
bool AppendMatch(char (&path)[kPathCapacity], const char* want, bool* link) {
  size_t base = std::strlen(path);
  OsEntry entry;
  if (!Append(path, want)) return false;
  if (!OsQueryEntry(path, false, &entry)) {
    path[base] = '\0';
    char found[kMaxNameLength + 1];
    if (OsNamesIgnoreCase() || !FindEntryNoCase(path, want, found) || !Append(path, found)) return false;
    if (!OsQueryEntry(path, false, &entry)) entry.type = OsEntryType::Link;  // gone meanwhile: let the real path decide
  }
  if (entry.type == OsEntryType::Link) *link = true;
  return true;
}

// The data root into `path`: the working directory's folder named `first` (the name's first
// component, "data" in some case) without regard to case. Every name lies under this one root,
// which may itself be a link.
bool FindDataRoot(const char* first, char (&path)[kPathCapacity]) {
  bool link = false;
  std::memcpy(path, ".", 2);
  return AppendMatch(path, first, &link);
}

// Content marks of a data root: a first font (or its twin) or the font lookup, any letter case.
const char* const kContentMarks[] = {"font1.tga", "font1.tgc", "fontlook.bin"};

// A program name split into its components.
struct Split {
  char copy[kMaxNameLength + 1];
  const char* parts[kMaxParts];
  int count = 0;
};

// Resolves the first `count` components of `split` in the data root folder `root` ("./data" in
// the case on disk, or an absolute path), as ResolveDataName describes. False when `root` is
// empty or no folder.
bool ResolveIn(const char* root, const Split& split, int count, bool create, DataPath* out) {
  char path[kPathCapacity];
  const size_t rootLength = std::strlen(root);
  if (rootLength == 0 || rootLength + 1 > sizeof path) return false;
  OsEntry entry;
  if (!OsQueryEntry(root, true, &entry) || entry.type != OsEntryType::Folder) return false;
  std::memcpy(path, root, rootLength + 1);
  std::memcpy(out->root, path, rootLength + 1);
  bool exists = true, link = false;
  for (int i = 1; i < count; ++i) {
    if (AppendMatch(path, split.parts[i], &link)) continue;
    if (!create || i + 1 != count || !Append(path, split.parts[i])) return false;
    exists = false;
  }
  const char* shown = path[0] == '.' && path[1] == '/' ? path + 2 : path;
  std::memcpy(out->path, shown, std::strlen(shown) + 1);
  if (!link) {
    // No link below the root: the name lies in it as written.
    std::memcpy(out->disk, out->path, std::strlen(out->path) + 1);
    return true;
  }
  // A link on the way: the entry itself, or for a new name the folder that receives it, must
  // lie in the root on disk.
  char real[kOsPathCapacity];
  char* cut = exists ? nullptr : std::strrchr(path, '/');
  if (cut) *cut = '\0';
  const bool inside = OsRealPath(out->root, real, sizeof real) &&
                      OsRealPath(path, out->disk, sizeof out->disk) && InRoot(real, out->disk);
  return inside && (!cut || AppendTo(out->disk, sizeof out->disk, cut + 1));
}

// True when the installed content or the user's folder holds the game's content.
bool OtherRootHoldsContent() {
  const char* const others[2] = {UserDataRoot(), InstalledDataRoot()};
  for (const char* root : others) {
    const size_t len = std::strlen(root);
    if (len == 0 || len + 1 > kPathCapacity) continue;
    char path[kPathCapacity];
    std::memcpy(path, root, len + 1);
    if (DataRootHoldsContent(path)) return true;
  }
  return false;
}

// The working directory's folder named `first` into `root`, when that folder is the data root:
// it holds the game's content, or no other root does (a folder of one's own, a test's fixture).
bool WorkingRoot(const char* first, char (&root)[kPathCapacity]) {
  return !WorkingDataIgnored() && FindDataRoot(first, root) && (DataRootHoldsContent(root) || !OtherRootHoldsContent());
}

// The roots a name whose first component is `first` is looked up in, first to last, into
// `roots`: the working directory's data root alone when it has one (WorkingRoot); else the
// user's folder, then (unless `create`) the installed content. Returns how many (0 to 2).
int RootsInOrder(const char* first, bool create, char (&roots)[2][kPathCapacity]) {
  if (WorkingRoot(first, roots[0])) return 1;
  int n = 0;
  const char* const candidates[2] = {UserDataRoot(), create ? "" : InstalledDataRoot()};
  for (const char* root : candidates) {
    const size_t len = std::strlen(root);
    if (len == 0 || len + 1 > kPathCapacity) continue;
    std::memcpy(roots[n++], root, len + 1);
  }
  return n;
}

}  // namespace

bool DataRootHoldsContent(const char* root) {
  const size_t len = std::strlen(root);
  if (len == 0 || len + 1 > kPathCapacity) return false;
  char fonts[kPathCapacity];
  std::memcpy(fonts, root, len + 1);
  bool link = false;
  if (!AppendMatch(fonts, "fonts", &link)) return false;
  const size_t base = std::strlen(fonts);
  for (const char* mark : kContentMarks) {
    fonts[base] = '\0';
    OsEntry e;
    if (AppendMatch(fonts, mark, &link) && OsQueryEntry(fonts, true, &e) && e.type == OsEntryType::Regular) return true;
  }
  return false;
}

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int d = static_cast<unsigned char>(Lower(*a)) - static_cast<unsigned char>(Lower(*b));
    if (d != 0 || !*a) return d;
  }
}

bool ResolveDataName(const char* name, bool create, DataPath* out) {
  Split split;
  if (!SplitName(name, split.copy, split.parts, &split.count)) return false;
  char roots[2][kPathCapacity];
  const int n = RootsInOrder(split.parts[0], create, roots);
  for (int i = 0; i < n; ++i)
    if (ResolveIn(roots[i], split, split.count, create, out)) return true;
  return false;
}

bool DataWriteRoot(const char* name, char (&root)[kPathCapacity]) {
  Split split;
  if (!SplitName(name, split.copy, split.parts, &split.count)) return false;
  if (WorkingRoot(split.parts[0], root)) return true;
  const char* user = UserDataRoot();
  const size_t len = std::strlen(user);
  root[0] = '\0';
  if (len + 1 <= kPathCapacity) std::memcpy(root, user, len + 1);
  return true;
}

int ResolveDataFolders(const char* name, DataPath (&out)[2]) {
  Split split;
  if (!SplitName(name, split.copy, split.parts, &split.count)) return 0;
  char roots[2][kPathCapacity];
  const int n = RootsInOrder(split.parts[0], false, roots);
  int found = 0;
  for (int i = 0; i < n; ++i) {
    OsEntry e;
    if (ResolveIn(roots[i], split, split.count, false, &out[found]) && OsQueryEntry(out[found].disk, true, &e) &&
        e.type == OsEntryType::Folder)
      ++found;
  }
  return found;
}

bool CreateFoldersFor(const char* name) {
  Split split;
  if (!SplitName(name, split.copy, split.parts, &split.count)) return false;
  char root[kPathCapacity];
  if (WorkingRoot(split.parts[0], root)) return true;  // the working directory's data/: as it is
  if (!CreateUserRoot()) return false;
  // The folders between the root and the last component, each resolved (and so confined) in turn.
  for (int depth = 2; depth < split.count; ++depth) {
    DataPath folder;
    if (!ResolveIn(UserDataRoot(), split, depth, true, &folder)) return false;
    OsEntry e;
    if (!OsQueryEntry(folder.disk, true, &e)) {
      ForgetListings();
      if (!OsCreateFolder(folder.disk) && !OsQueryEntry(folder.disk, true, &e)) return false;
    } else if (e.type != OsEntryType::Folder) {
      return false;
    }
  }
  return true;
}

bool EntryInDataRoot(const DataPath& folder, const char* name) {
  char entryPath[kOsPathCapacity];
  std::memcpy(entryPath, folder.disk, std::strlen(folder.disk) + 1);
  OsEntry entry;
  if (!AppendTo(entryPath, sizeof entryPath, name) || !OsQueryEntry(entryPath, false, &entry)) return false;
  if (entry.type != OsEntryType::Link) return true;
  char root[kOsPathCapacity], real[kOsPathCapacity];
  return OsRealPath(folder.root, root, sizeof root) && OsRealPath(entryPath, real, sizeof real) && InRoot(root, real);
}

bool PlatformResolvePath(const char* name, bool create, char* out, size_t capacity) {
  DataPath p;
  if (!ResolveDataName(name, create, &p)) return false;
  const size_t len = std::strlen(p.path);
  if (len + 1 > capacity) return false;
  std::memcpy(out, p.path, len + 1);
  return true;
}
