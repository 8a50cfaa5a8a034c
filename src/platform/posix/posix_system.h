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

// Makes the content of the regular file at `path` readable before it is opened: where content
// comes on demand (the browser page's installed content), waits until it has arrived; true at
// once elsewhere. False when it cannot be had, and the file then cannot be opened.
bool PosixContentAtHand(const char* path);

// Asked before the size of the regular file at `path` is given: false when its content cannot be
// had, and the file then counts as missing. Where content comes on demand (the browser page), a
// file that has not come is fetched first, as its open would, once the first frame is shown
// (before it the size is told at once: the start-up reads the page's pack, and copies what else
// it names in the background); true at once elsewhere.
bool PosixContentSized(const char* path);

// Called once the lock on the lock file `lockPath` ("DIR/.NAME.lock", guarding DIR/NAME) is held,
// and before it is released. Where copies of the program share their files without sharing
// this file system (the browser's tabs), the first takes the lock across them (waiting up to
// `waitMs`) and brings DIR/NAME up to what the others saved, and the second finishes this
// copy's writes and lets the lock go. False when the lock is not had in time. Nothing elsewhere.
bool PosixSharedLockTaken(const char* lockPath, int waitMs);
void PosixSharedLockReleasing(const char* lockPath);

// Ends (SIGKILL) every child process of this process; what the system cannot list is left.
void PosixKillChildren();
