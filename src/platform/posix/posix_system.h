// What the POSIX platform code takes from the system it runs on: modification times, unnamed temporaries, child processes.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>

// Prefix of the named temporaries of the atomic replace: ".tavro-write-PID-N", whether named
// from an unnamed file or written named (earlier builds wrote ".tavro-write-XXXXXX" by mkstemp).
inline constexpr char kTemporaryPrefix[] = ".tavro-write-";

// The last modification of `st` in ns since 1970-01-01 UTC.
int64_t PosixChangedNs(const struct stat& st);

// An unnamed regular file (mode 0644 until it is named) opened read-write in the folder `dir`,
// so that a process killed while writing leaves nothing behind; -1 when this system or that
// folder has none (the caller then writes a named temporary).
int PosixOpenUnnamed(const char* dir);

// Gives the finished unnamed file `fd` a temporary name "DIR/.tavro-write-PID-N" in `dir` and
// renames it over `path`. 1 on success, 0 when the rename fails (the temporary name is removed),
// -1 when the file cannot be given a name here. Leaves `fd` open.
int PosixNameUnnamed(int fd, const std::string& dir, const char* path);

// Ends (SIGKILL) every child process of this process; what the system cannot list is left.
void PosixKillChildren();
