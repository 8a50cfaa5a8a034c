// Data names: splitting a program name, the data root, matching each component on disk without regard to case.
#include "platform/file_names.h"

#include <cstring>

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

// Appends `name` to `path` after a '/'; false (path unchanged) when it does not fit.
bool Append(char (&path)[kPathCapacity], const char* name) {
  size_t base = std::strlen(path), len = std::strlen(name);
  if (base + 1 + len + 1 > kPathCapacity) return false;
  path[base] = '/';
  std::memcpy(path + base + 1, name, len + 1);
  return true;
}

// Appends to `path` (holding a folder) the entry of that folder equal to `want` without
// regard to case: the exact name when it exists, else the first case-insensitive match in
// name order. False (path unchanged) when none.
bool AppendMatch(char (&path)[kPathCapacity], const char* want) {
  size_t base = std::strlen(path);
  if (!Append(path, want)) return false;
  OsEntry entry;
  if (OsQueryEntry(path, false, &entry)) return true;
  path[base] = '\0';
  char found[kMaxNameLength + 1];
  return FindEntryNoCase(path, want, found) && Append(path, found);
}

// The data root into `path`: the working directory's folder named `first` (the name's first
// component, "data" in some case) without regard to case. Every name lies under this one root.
bool FindDataRoot(const char* first, char (&path)[kPathCapacity]) {
  std::memcpy(path, ".", 2);
  return AppendMatch(path, first);
}

}  // namespace

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int d = static_cast<unsigned char>(Lower(*a)) - static_cast<unsigned char>(Lower(*b));
    if (d != 0 || !*a) return d;
  }
}

bool ResolveDataName(const char* name, bool create, DataPath* out) {
  char copy[kMaxNameLength + 1];
  const char* parts[kMaxParts];
  int count = 0;
  if (!SplitName(name, copy, parts, &count)) return false;
  char path[kPathCapacity];
  bool exists = FindDataRoot(parts[0], path);
  if (!exists) {
    if (!create || count != 1) return false;
    std::memcpy(path, ".", 2);
    if (!Append(path, parts[0])) return false;
  }
  for (int i = 1; i < count; ++i) {
    if (AppendMatch(path, parts[i])) continue;
    if (!create || i + 1 != count || !Append(path, parts[i])) return false;
    exists = false;
  }
  std::memcpy(out->path, path + 2, std::strlen(path + 2) + 1);
  out->exists = exists;
  return true;
}

bool PlatformResolvePath(const char* name, bool create, char* out, size_t capacity) {
  DataPath p;
  if (!ResolveDataName(name, create, &p)) return false;
  const size_t len = std::strlen(p.path);
  if (len + 1 > capacity) return false;
  std::memcpy(out, p.path, len + 1);
  return true;
}
