// The informational options --help and --version, answered before the game starts.
#pragma once

// The program's version ("1.0.0"), as the package carries it.
const char* ProgramVersion();

// The text to print when an argument after argv[0] is exactly "--help" (the usage) or
// "--version" (name + " " + version + "\n"); the first such argument decides. Null when there
// is none: the game starts as usual. Null or empty entries are skipped. Without a name and
// usage, the game's own ("tavro" and its usage, ending with `folders`, the paragraph on where
// its data is, or by default the XDG one); the texts last until the next call.
const char* InfoRequest(int argc, char** argv, const char* name = nullptr, const char* usage = nullptr,
                        const char* folders = nullptr);
