// Data files: sizes, whole and partial reads, line reading, atomic writes and folder listings.
// Names are relative, use backslashes and any letter case; they must stay inside "data".
#pragma once
#include <cstdint>

struct DataFile;  // an open buffered stream, owned by the caller until CloseDataFile

constexpr int kNameListSlots = 128;
constexpr int kNameLength = 256;
struct NameListRecord {
  char names[kNameListSlots][kNameLength];
  int count;
};
extern NameListRecord NameList;

// Size in bytes; 0 when the file cannot be opened (missing and empty look alike).
uint32_t FileSize(const char* name);
// A version of a file, told from its directory entry without opening the file.
struct FileStamp {
  uint32_t size;      // 0 for a missing file (sizes past 4 GiB read as 0xFFFFFFFF)
  int64_t changedNs;  // last modification
};
FileStamp StampFile(const char* name);
// 1 when `now` shows the same version of the file as `before`: a file of the same size and
// modification time. (A write that keeps both, within a coarse file-system time step or by
// setting the old time again, is not seen.)
int SameFileVersion(const FileStamp& before, const FileStamp& now);
// Reads the whole file, at most `capacity` bytes, into dst; returns the bytes read, 0 when it cannot be opened.
uint32_t LoadWholeFile(const char* name, void* dst, uint32_t capacity);
// LoadWholeFile for a file another program may hold for a moment, which is tried again for a
// while. *unreadable is 1 when a regular file is there that could not be opened, else 0
// (missing and read files alike), so a file that cannot be read is told from a missing one.
uint32_t LoadWholeFileWaiting(const char* name, void* dst, uint32_t capacity, int* unreadable);
// 1 when the first `count` bytes were read into dst, else 0.
int ReadFileStart(const char* name, void* dst, uint32_t count);
// Opens for reading ("rb"; other modes are refused); null when it cannot be opened or when
// 64 streams are already open.
DataFile* OpenDataFile(const char* name, const char* mode);
// The next line including its line end (at most capacity-1 chars, terminated); null at end of stream.
char* ReadLine(char* buffer, int capacity, DataFile* file);
// ReadLine for scripts: a line longer than capacity-1 characters gives its first capacity-1 and the
// rest of it, up to and including its line end, is read and thrown away. Null at end of stream.
char* ReadScriptLine(char* buffer, int capacity, DataFile* file);
void CloseDataFile(DataFile* file);
// Closes every stream still open (the exit path); their DataFile pointers become invalid.
void CloseAllDataFiles();
// Writes through a temporary file renamed over the destination; returns bytes written,
// 0 when it cannot be written or length is 0 (an empty file is still created then).
uint32_t WriteWholeFile(const char* name, const void* data, uint32_t length);
struct DataLock;  // held by its taker until UnlockDataFile
// Takes the exclusive lock, shared by every copy of the program, over updates of the named
// file, waiting up to `waitMs` for another copy that holds it; null when it cannot be had, and
// then *held (if given) says whether another copy still held it when the wait ran out.
DataLock* LockDataFile(const char* name, uint32_t waitMs, bool* held = nullptr);
// Releases a lock from LockDataFile; null is ignored.
void UnlockDataFile(DataLock* lock);
// Copies src over dst (replacing it atomically); 1 on success.
int CopyDataFile(const char* src, const char* dst);
// Bare names of entries matching a wildcard pattern ("data\\x\\*.vag"), at most maxSlots; returns the count.
int FindFiles(const char* pattern, char (*slots)[kNameLength], int maxSlots);
// Calls visit(context, name) for every entry FindFiles would list, in the same order, however many
// there are; returns their number.
int VisitFiles(const char* pattern, void (*visit)(void* context, const char* name), void* context);
// FindFiles into NameList from slot 0; the result becomes NameList.count.
int ListFiles(const char* pattern);
// FindFiles into NameList after the first `count` slots; returns the new count (capped at 128).
int AppendFiles(const char* pattern, int count);
