// Data files: sizes, whole and partial reads, line streams, atomic writes and wildcard listings.
#include "shell/data_files.h"

#include <cstring>

#include "platform/platform.h"

// Wraps the platform's file calls behind 32-bit sizes and plain 0, 1 or null results. The
// whole-file calls open, read and close in one go, while line reading goes through streams kept in
// a fixed table, where a DataFile pointer is the address of a slot and a null file marks the slot
// as free. Listings share the one NameList: ListFiles overwrites it from the start, and
// AppendFiles continues at the position its caller gives.
NameListRecord NameList;

struct DataFile {
  PlatformFile* file;
};

namespace {
// Open streams, so that the exit can close every one still open.
constexpr int kStreamSlots = 64;
DataFile g_streams[kStreamSlots];
}  // namespace

uint32_t FileSize(const char* name) {
  int64_t n = PlatformFileSize(name);
  // Errors and empty files both give 0. Larger sizes stop at the 32-bit maximum, since a plain
  // cast would turn exactly 4 GiB into 0.
  if (n <= 0) return 0;
  return n > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

FileStamp StampFile(const char* name) {
  PlatformFileStamp s;
  if (!PlatformStampFile(name, &s)) return FileStamp{0, 0};
  const uint32_t size = s.size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(s.size);
  return FileStamp{size, s.changedNs};
}

int SameFileVersion(const FileStamp& before, const FileStamp& now) {
  // A size of 0 never matches, so a missing or empty file does not count as unchanged even against
  // an equal stamp.
  return now.size != 0 && now.size == before.size && now.changedNs == before.changedNs ? 1 : 0;
}

uint32_t LoadWholeFile(const char* name, void* dst, uint32_t capacity) {
  PlatformFile* f = PlatformOpenRead(name);
  if (!f) return 0;
  uint64_t n = PlatformFileLength(f);
  // Compared in 64 bits before narrowing: with a capacity of 100, a file of 4 GiB + 5 bytes asks
  // for 100 bytes, not 5.
  size_t want = n < capacity ? static_cast<size_t>(n) : capacity;
  size_t got = want ? PlatformRead(f, dst, want) : 0;
  PlatformClose(f);
  return static_cast<uint32_t>(got);
}

uint32_t LoadWholeFileWaiting(const char* name, void* dst, uint32_t capacity, int* unreadable) {
  bool present = false;
  PlatformFile* f = PlatformOpenReadWaiting(name, &present);
  *unreadable = present && !f ? 1 : 0;
  if (!f) return 0;
  uint64_t n = PlatformFileLength(f);
  // A file larger than the capacity is cut without being reported as unreadable, because the check
  // below compares with `want`, not with the file's length.
  size_t want = n < capacity ? static_cast<size_t>(n) : capacity;
  size_t got = want ? PlatformRead(f, dst, want) : 0;
  PlatformClose(f);
  if (got < want) *unreadable = 1;  // a read error part-way
  return static_cast<uint32_t>(got);
}

int ReadFileStart(const char* name, void* dst, uint32_t count) {
  PlatformFile* f = PlatformOpenRead(name);
  if (!f) return 0;
  size_t got = count ? PlatformRead(f, dst, count) : 0;
  PlatformClose(f);
  return got == count ? 1 : 0;
}

DataFile* OpenDataFile(const char* name, const char* mode) {
  // Only reading is offered; "rb" is the one mode the program uses.
  if (!mode || mode[0] != 'r' || std::strchr(mode, '+') || std::strchr(mode, 'w') || std::strchr(mode, 'a'))
    return nullptr;
  int slot = 0;
  while (slot < kStreamSlots && g_streams[slot].file) ++slot;
  if (slot == kStreamSlots) return nullptr;
  PlatformFile* f = PlatformOpenRead(name);
  if (!f) return nullptr;
  // The slot is taken only after the open succeeded, so a failed open uses none up.
  g_streams[slot].file = f;
  return &g_streams[slot];
}

char* ReadLine(char* buffer, int capacity, DataFile* file) {
  if (!file || !buffer || capacity < 2) return nullptr;
  return PlatformReadLine(file->file, buffer, capacity);
}

char* ReadScriptLine(char* buffer, int capacity, DataFile* file) {
  if (!file || !buffer || capacity < 2) return nullptr;
  // The reader writes a terminator into the last byte only when it filled the buffer.
  buffer[capacity - 1] = 1;
  if (!PlatformReadLine(file->file, buffer, capacity)) return nullptr;
  // With capacity 8, "abc\n" leaves the 1 in byte 7 and "abcdef\n" puts its line end in byte 6;
  // both are complete. "abcdefgh\n" fills the buffer with "abcdefg", so the rest must be skipped.
  if (buffer[capacity - 1] != 0 || buffer[capacity - 2] == '\n') return buffer;
  char rest[256];
  do {
    // Set again for each piece: a full piece leaves 0 here, and a short last piece would then look
    // full and swallow the next line.
    rest[sizeof rest - 1] = 1;
    if (!PlatformReadLine(file->file, rest, sizeof rest)) break;
  } while (rest[sizeof rest - 1] == 0 && rest[sizeof rest - 2] != '\n');
  return buffer;
}

void CloseDataFile(DataFile* file) {
  if (!file || !file->file) return;
  PlatformClose(file->file);
  // Frees the slot for the next OpenDataFile, which may hand out the same address again, so a
  // closed pointer must not be kept.
  file->file = nullptr;
}

void CloseAllDataFiles() {
  for (auto& s : g_streams) {
    if (s.file) {
      PlatformClose(s.file);
      s.file = nullptr;
    }
  }
}

uint32_t WriteWholeFile(const char* name, const void* data, uint32_t length) {
  if (!PlatformWriteFileAtomic(name, data, length)) return 0;
  return length;
}

struct DataLock {
  PlatformLock* lock;
};

DataLock* LockDataFile(const char* name, uint32_t waitMs, bool* held) {
  // Capped so that a huge wait does not become a negative int.
  PlatformLock* lock = PlatformLockData(name, waitMs > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(waitMs), held);
  return lock ? new DataLock{lock} : nullptr;
}

void UnlockDataFile(DataLock* lock) {
  if (!lock) return;
  PlatformUnlockData(lock->lock);
  delete lock;
}

int CopyDataFile(const char* src, const char* dst) { return PlatformCopyFile(src, dst) ? 1 : 0; }

int FindFiles(const char* pattern, char (*slots)[kNameLength], int maxSlots) {
  if (maxSlots > kNameListSlots) maxSlots = kNameListSlots;
  return PlatformFindFiles(pattern, slots, maxSlots);
}

int VisitFiles(const char* pattern, void (*visit)(void* context, const char* name), void* context) {
  return PlatformVisitFiles(pattern, visit, context);
}

int ListFiles(const char* pattern) {
  NameList.count = FindFiles(pattern, NameList.names, kNameListSlots);
  return NameList.count;
}

int AppendFiles(const char* pattern, int count) {
  if (count < 0) count = 0;
  if (count >= kNameListSlots) return kNameListSlots;
  // Entries from `count` on are overwritten, whatever NameList.count said; with a count of 120, at
  // most 8 more names fit.
  int n = FindFiles(pattern, NameList.names + count, kNameListSlots - count);
  NameList.count = count + n;
  return NameList.count;
}
