// The data roots of an installed game: the user's own folder over the installed read-only content.
#pragma once
#include <cstddef>

// The user's folder, where names are looked up first and every write goes, and the installed
// content: absolute paths, "" when there is none. Used only when the working directory holds
// no "data" folder. Found on first use from the environment and the program's location,
// unless PlatformSetDataRoots fixed them.
const char* UserDataRoot();
const char* InstalledDataRoot();

// The user's data folder by the XDG base directory rules: `xdgDataHome` + "/tavro/data" when
// that is an absolute path (a relative or empty one is ignored), else `home` +
// "/.local/share/tavro/data" when that is absolute. Null arguments count as unset. False,
// with `out` empty, when neither applies or the result does not fit in `capacity`.
bool UserDataFolder(const char* xdgDataHome, const char* home, char* out, size_t capacity);
// Why UserDataFolder gives no folder for these values, as a few words to follow "cannot write
// ... (" ("HOME is not set"); "" when it gives one.
const char* UserDataFolderProblem(const char* xdgDataHome, const char* home);
// Why the installed game has no user folder (UserDataRoot() is ""), as UserDataFolderProblem
// says; "" when it has one.
const char* UserDataRootProblem();

// The installed content of the program whose file is `programPath` (absolute): the folder
// `relative` to the program's folder when there is one, else the folder `fallback` (absolute,
// may be empty). Stores its canonical path; false, with `out` empty, when neither is a folder.
bool InstalledDataFolder(const char* programPath, const char* relative, const char* fallback, char* out,
                         size_t capacity);

// Makes sure the user's folder exists: creates it and every missing folder above it. False when
// there is no user folder or a part of its path cannot be made or is no folder.
bool CreateUserRoot();

// True when names never resolve in the working directory's "data" (an installed Windows game
// started with the program's folder as its working folder): the two roots alone are used.
bool WorkingDataIgnored();
void SetWorkingDataIgnored(bool ignored);

// The name of the marker file an installer writes next to the program: with it, the game
// counts as installed even where its folder may be written.
constexpr const char* kInstalledMarker = "installed.txt";

// The roots of a program that carries its content beside it (Windows: "data" in the folder of
// tavro.exe). `programPath` is the program's absolute path ('/' or '\\' separators), `userFolder`
// the user's own data folder (absolute, may be empty). When that "data" holds the game's content
// and the game is installed (kInstalledMarker beside the program, or no file can be created
// in that "data"), fixes the roots to `userFolder` over the program's "data", makes the working
// directory's "data" ignored and returns true. Otherwise fixes no user folder and the program's
// "data" as the installed content (so a folder without content is named where it was looked
// for), and returns false: the portable folder is then used as the working directory's "data".
bool UseProgramFolderRoots(const char* programPath, const char* userFolder);
