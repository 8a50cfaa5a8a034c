// Reading data files: sizes, opening for binary reading, reads and line reads.
#include <cstdio>

#include "platform/file_names.h"
#include "platform/os_files.h"
#include "platform/platform.h"

// Owns its stream: PlatformClose releases both, once. `length` is the size taken at opening and
// does not follow later changes to the file.
struct PlatformFile {
  std::FILE* stream;
  uint64_t length;
};

PlatformFile* PlatformOpenRead(const char* name) {
  DataPath p;
  if (!ResolveDataName(name, false, &p)) return nullptr;
  uint64_t length = 0;
  std::FILE* f = OsOpenRead(p.disk, &length);
  if (!f) return nullptr;
  return new PlatformFile{f, length};
}

PlatformFile* PlatformOpenReadWaiting(const char* name, bool* present) {
  *present = false;
  DataPath p;
  if (!ResolveDataName(name, false, &p)) return nullptr;
  OsEntry entry;
  *present = OsQueryEntry(p.disk, true, &entry) && entry.type == OsEntryType::Regular;
  if (!*present) return nullptr;
  uint64_t length = 0;
  std::FILE* f = OsOpenReadWaiting(p.disk, &length);
  // Null with *present true means the file was there but could not be opened; a missing or refused
  // name leaves it false.
  if (!f) return nullptr;
  return new PlatformFile{f, length};
}

int64_t PlatformFileSize(const char* name) {
  DataPath p;
  uint64_t size = 0;
  if (!ResolveDataName(name, false, &p) || !OsReadableFileSize(p.disk, &size)) return -1;
  return static_cast<int64_t>(size);
}

bool PlatformStampFile(const char* name, PlatformFileStamp* out) {
  DataPath p;
  OsEntry entry;
  // Links are followed, so the stamp describes the target; on failure *out keeps its old value.
  if (!ResolveDataName(name, false, &p) || !OsQueryEntry(p.disk, true, &entry) || entry.type != OsEntryType::Regular)
    return false;
  *out = PlatformFileStamp{entry.size, entry.changedNs};
  return true;
}

uint64_t PlatformFileLength(PlatformFile* f) { return f->length; }

size_t PlatformRead(PlatformFile* f, void* dst, size_t count) { return std::fread(dst, 1, count, f->stream); }

char* PlatformReadLine(PlatformFile* f, char* buffer, int capacity) {
  // Room for one char would hold only the terminator, with no progress through the file. Longer
  // lines come in pieces: capacity 8 yields 7 characters, and the next call continues after them.
  if (capacity < 2) return nullptr;
  return std::fgets(buffer, capacity, f->stream);
}

void PlatformClose(PlatformFile* f) {
  if (!f) return;
  std::fclose(f->stream);
  delete f;
}
