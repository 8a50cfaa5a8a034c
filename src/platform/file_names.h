// Data names inside the file layer: comparing without case, and resolving a program name to its entry under the data root.
#pragma once
#include <cstddef>

#include "platform/os_files.h"
#include "platform/platform.h"

// Room for a resolved path: the root's name plus at most kMaxNameLength characters of name.
constexpr size_t kPathCapacity = 512;

// Compares two names byte by byte with ASCII letters folded to lower case; <0, 0 or >0.
int CompareNoCase(const char* a, const char* b);

// A program name resolved to its place on disk.
struct DataPath {
  char path[kPathCapacity];    // relative to the working directory, '/' separators, the case on disk
  char root[kPathCapacity];    // the data root it lies in, relative to the working directory
  char disk[kOsPathCapacity];  // what the OS calls get: `path`, or where a link on the way leads
                               // (a real path; for a new name, the real folder, "/" and the name)
};

// Resolves a program name (see PlatformResolvePath) into *out. Every component is matched
// against the entries on disk without regard to case; with `create` a missing last component
// keeps the name as given. What the name leads to on disk, every link followed, must lie in
// the data root; a name that leads out through a link, or through a dangling link nowhere, is
// refused. False when the name is refused or not found.
bool ResolveDataName(const char* name, bool create, DataPath* out);

// True when the entry `name` of the resolved folder `folder` lies in the data root on disk:
// it is no link, or a link that leads to an entry inside.
bool EntryInDataRoot(const DataPath& folder, const char* name);
