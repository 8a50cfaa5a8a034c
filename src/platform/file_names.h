// Data names inside the file layer: comparing without case, and resolving a program name to its entry under the data root.
#pragma once
#include <cstddef>

#include "platform/platform.h"

// Room for a resolved path: the root's name plus at most kMaxNameLength characters of name.
constexpr size_t kPathCapacity = 512;

// Compares two names byte by byte with ASCII letters folded to lower case; <0, 0 or >0.
int CompareNoCase(const char* a, const char* b);

// A program name resolved to its place on disk.
struct DataPath {
  char path[kPathCapacity];  // relative to the working directory, '/' separators, the case on disk
  bool exists;               // false: a created name whose last component is not on disk yet
};

// Resolves a program name (see PlatformResolvePath) into *out. Every component is matched
// against the entries on disk without regard to case; with `create` a missing last component
// keeps the name as given. False when the name is refused or not found.
bool ResolveDataName(const char* name, bool create, DataPath* out);
