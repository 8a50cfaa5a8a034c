// OS file primitives under the shared file layer: entry queries, folder listings, reading opens, the atomic replace, locks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Paths given to these calls are UTF-8, with '/' between components (an implementation turns
// it into its own separator where it needs to): relative to the working directory, absolute
// (the user's folder and the installed content of an installed game), or a path from
// OsRealPath, each possibly extended by "/" and an entry name. Names are used exactly as
// given; matching letter case is the caller's business. Each call works on one entry and none
// keeps state the caller can see, except the temporary of the atomic replace.

// Room for any path these calls take or give.
constexpr size_t kOsPathCapacity = 4096;

enum class OsEntryType : uint8_t {
  Regular,  // a plain file
  Folder,
  Link,     // a symbolic link, junction or other reparse point, when asked not to follow links
  Other,    // FIFO, socket, character or block device
};

struct OsEntry {
  OsEntryType type;
  uint64_t size;      // bytes, for a regular file
  int64_t changedNs;  // last modification in ns since 1970-01-01 UTC; a folder's changes when an
                      // entry is added, removed or renamed in it
};

// Describes the entry at `path` into *out; false when there is none. With `followLinks` a link
// is followed to what it leads to (a dangling link is no entry); without, a link is described
// as a Link. Allocation-free.
bool OsQueryEntry(const char* path, bool followLinks, OsEntry* out);

// True when the file system itself matches names without regard to letter case (Windows): a
// name not found as written is there in no other case either, so no folder need be searched.
bool OsNamesIgnoreCase();

// The current time on the clock of OsEntry::changedNs.
int64_t OsNowNs();

// Calls visit(context, name) once for each entry name of the folder at `path` (files, folders,
// links, anything; never "." or ".."), in no particular order. False, with no call, when the
// folder cannot be listed.
bool OsListFolder(const char* path, void (*visit)(void* context, const char* name), void* context);

// The canonical absolute path of the existing entry at `path` into `out`: every link followed
// (symbolic links, junctions and other reparse points, in every component), no "." or "..",
// so that the same entry always gives the same text and a folder's text followed by a
// separator ('/', or the OS's own) begins the text of everything inside it. False when `path`
// names nothing (a dangling link names nothing) or the result does not fit in `capacity`.
bool OsRealPath(const char* path, char* out, size_t capacity);

// Size of the regular file at `path` when this process can open it for reading. False for a
// missing entry, a file it may not read, and anything but a regular file: a folder, FIFO,
// socket or device (on Windows also the reserved device names such as CON or NUL, and any
// handle GetFileType does not report as a disk file). Nothing but a regular file is ever
// opened, and the call never waits for another process. Allocation-free. In the browser page an
// installed file whose content cannot be fetched counts as missing (PosixContentSized).
bool OsReadableFileSize(const char* path, uint64_t* size);

// Opens the regular file at `path` for binary reading, with the refusals of OsReadableFileSize
// and never waiting, and stores its size in *size; null when refused. The stream reads
// normally (blocking) once open. The caller closes it with std::fclose.
std::FILE* OsOpenRead(const char* path, uint64_t* size);

// OsOpenRead for a file that another program may hold for a moment: an open refused because
// the file is held (a sharing or lock violation on Windows, where backup programs and virus
// scanners open files without sharing) is tried again for about 0.6 s. Elsewhere OsOpenRead.
std::FILE* OsOpenReadWaiting(const char* path, uint64_t* size);

// True when this process may write the existing regular file at `path`: its owner may write
// it (the permission bits, checked also for a superuser, who could write anything) and so may
// this process. On Windows: the file does not carry FILE_ATTRIBUTE_READONLY. False when the
// file is missing.
bool OsFileWritable(const char* path);

// Creates the folder at `path`, whose parent exists, readable and writable by its owner alone
// (0700; on Windows: default rights). False when it cannot be made, also when an entry of that
// name exists.
bool OsCreateFolder(const char* path);

// The absolute path of the running program's own file, links resolved, into `out`. False when
// the OS cannot tell or it does not fit in `capacity`.
bool OsProgramPath(char* out, size_t capacity);

// Where content comes on demand (the browser page) and `src` has not arrived yet, starts copying
// it to `dst` in the background and returns true: the copy then lands whole through the atomic
// replace, or not at all. Only before the page's first frame and onto a missing `dst`, so that
// nothing waits for it and no older copy plays in its place. False elsewhere, and always on the
// desktop: the caller copies now.
bool OsCopyInBackground(const char* src, const char* dst);

// ---- locks between processes ----
struct OsLock;
// Takes an exclusive lock on the lock file at `path`, creating it empty (0644) when missing,
// and waits up to `waitMs` while another process (or another lock of this one) holds it. The
// lock ends with OsUnlock or with the process that holds it, so a killed holder leaves none.
// A link is never followed: a lock file that is a link (or any reparse point) is refused.
// Null when the file cannot be opened or made, or the lock is not had in time; then *held (if
// given) says whether it was the wait that ran out, another still holding the lock.
OsLock* OsLockFile(const char* path, int waitMs, bool* held = nullptr);
// Releases and closes a lock from OsLockFile; the lock file stays. Null is ignored.
void OsUnlock(OsLock* lock);

// ---- atomic replace ----
// A write creates a temporary next to the destination, writes and flushes it, and commits it,
// or discards it on any failure. Readers of the destination see the old content or the new,
// never a part, and a process killed at any step leaves the old file in place.
struct OsTemporary;

// Creates an empty temporary file for writing in the folder of `destination` (so that the
// commit is a rename within one volume). First removes from that folder the temporaries that
// writers of this program killed before their commit left behind (any name this program gives
// them, never one of a process that still runs), so that they cannot fill a disk. Null when
// the folder cannot hold one.
OsTemporary* OsCreateTemporary(const char* destination);
// Appends `length` bytes; false when they could not all be written (a full disk).
bool OsWriteTemporary(OsTemporary* t, const void* data, size_t length);
// Flushes the temporary's content to the disk (not only to the OS cache); false on failure.
bool OsFlushTemporary(OsTemporary* t);
// Puts the flushed temporary in place of `destination` (the path it was created for) in one
// step, replacing an existing file, and flushes the folder entry. The result keeps the
// permissions of the file it replaces (and its owner and group where this process may set
// them); a new file is readable and writable by its owner and readable by everyone else (0644;
// on Windows: no read-only attribute). A destination another program holds open for a moment
// may be retried a few times. Ends the temporary whatever the outcome; false leaves the
// destination as it was and no temporary behind.
bool OsCommitTemporary(OsTemporary* t, const char* destination);
// Ends a temporary that is not committed: closes and removes it.
void OsDiscardTemporary(OsTemporary* t);

// Test switch: with `on`, temporaries are always named files, as on a file system without
// unnamed temporaries (O_TMPFILE); no effect where they are named anyway (Windows).
void OsForceNamedTemporaries(bool on);
