// Data names inside the file layer: comparing without case, and resolving a program name to its entry under a data root.
#pragma once
#include <cstddef>

#include "platform/os_files.h"
#include "platform/platform.h"

// Room for a resolved path: the root's path (an installed game's roots are absolute) plus at
// most kMaxNameLength characters of name.
constexpr size_t kPathCapacity = kOsPathCapacity;

// True when the data root folder `root` holds the game's content: its "fonts" folder holds
// font1.tga, its twin font1.tgc or fontlook.bin (any letter case). A working directory's
// "data" without content is passed over when another root has it.
bool DataRootHoldsContent(const char* root);

// Compares two names byte by byte with ASCII letters folded to lower case; <0, 0 or >0.
int CompareNoCase(const char* a, const char* b);

// A program name resolved to its place on disk.
struct DataPath {
  char path[kPathCapacity];    // relative to the working directory (or absolute in an installed
                               // game's roots), '/' separators, the case on disk
  char root[kPathCapacity];    // the data root it lies in, as `path` gives it
  char disk[kOsPathCapacity];  // what the OS calls get: `path`, or where a link on the way leads
                               // (a real path; for a new name, the real folder, "/" and the name)
};

// Resolves a program name (see PlatformResolvePath) into *out. Every component is matched
// against the entries on disk without regard to case; with `create` a missing last component
// keeps the name as given. What the name leads to on disk, every link followed, must lie in
// the data root; a name that leads out through a link, or through a dangling link nowhere, is
// refused. False when the name is refused or not found.
// The root is the working directory's "data" folder when it has one. Otherwise (an installed
// game) the name is looked up in the user's folder, then in the installed content; with
// `create` it resolves in the user's folder alone.
bool ResolveDataName(const char* name, bool create, DataPath* out);

// The data root a write of the program name goes to, into `root`: the working directory's data
// folder when it is the root (as ResolveDataName finds it), else the user's folder of an
// installed game, made or not; "" when the installed game has none. False when the name is
// refused.
bool DataWriteRoot(const char* name, char (&root)[kPathCapacity]);

// Resolves a folder name in every root it is looked up in, first to last: the folders found
// go to `out`; returns how many (0 to 2, 2 only for an installed game).
int ResolveDataFolders(const char* name, DataPath (&out)[2]);

// Before a write of an installed game: creates the user's folder and the folders between it
// and the name's last component that are missing (names as given, existing ones matched
// without regard to case, each confined like any name). Does nothing for the working
// directory's data folder. False when a folder cannot be made or the name is refused.
bool CreateFoldersFor(const char* name);

// True when the entry `name` of the resolved folder `folder` lies in the data root on disk:
// it is no link, or a link that leads to an entry inside.
bool EntryInDataRoot(const DataPath& folder, const char* name);
