// Writing data files: the atomic replace of a whole file and of a copy, and the locks over updates.
#include <cstdio>
#include <cstring>

#include "platform/file_listing.h"
#include "platform/file_names.h"
#include "platform/os_files.h"
#include "platform/platform.h"

namespace {

// Replaces `dest` through a temporary next to it: `fill(t)` writes the whole content into the
// temporary, which is then flushed and committed; a replaced file keeps its permissions.
// False leaves the destination as it was.
template <class Fill>
bool ReplaceAtomically(const DataPath& dest, Fill fill) {
  ForgetListings();
  OsEntry entry;
  // Only a regular file is replaced, and only one this process may write.
  if (OsQueryEntry(dest.disk, true, &entry) && (entry.type != OsEntryType::Regular || !OsFileWritable(dest.disk)))
    return false;
  OsTemporary* t = OsCreateTemporary(dest.disk);
  if (!t) return false;
  if (!fill(t) || !OsFlushTemporary(t)) {
    OsDiscardTemporary(t);
    return false;
  }
  return OsCommitTemporary(t, dest.disk);
}

}  // namespace

bool PlatformWriteFileAtomic(const char* name, const void* data, size_t length) {
  DataPath p;
  if (!CreateFoldersFor(name) || !ResolveDataName(name, true, &p)) return false;
  return ReplaceAtomically(p, [&](OsTemporary* t) { return length == 0 || OsWriteTemporary(t, data, length); });
}

bool PlatformCopyFile(const char* src, const char* dst) {
  DataPath sp, dp;
  if (!ResolveDataName(src, false, &sp) || !CreateFoldersFor(dst) || !ResolveDataName(dst, true, &dp)) return false;
  if (OsCopyInBackground(sp.disk, dp.disk)) {
    ForgetListings();
    return true;
  }
  uint64_t size = 0;
  std::FILE* in = OsOpenRead(sp.disk, &size);
  if (!in) return false;
  bool ok = ReplaceAtomically(dp, [&](OsTemporary* t) {
    char buf[65536];
    for (;;) {
      const size_t n = std::fread(buf, 1, sizeof buf, in);
      if (n > 0 && !OsWriteTemporary(t, buf, n)) return false;
      if (n < sizeof buf) return !std::ferror(in);
    }
  });
  std::fclose(in);
  return ok;
}

struct PlatformLock {
  OsLock* lock;
};

PlatformLock* PlatformLockData(const char* name, int waitMs, bool* held) {
  if (held) *held = false;
  DataPath p;
  if (!CreateFoldersFor(name) || !ResolveDataName(name, true, &p)) return nullptr;
  // ".NAME.lock" beside the file: hidden on Linux and never a name the program reads.
  char path[kOsPathCapacity];
  size_t folder = 0;  // the length of the folder part, its separator included ('\\' in a Windows real path)
  for (size_t i = 0; p.disk[i]; ++i)
    if (p.disk[i] == '/' || p.disk[i] == '\\') folder = i + 1;
  if (std::snprintf(path, sizeof path, "%.*s.%s.lock", static_cast<int>(folder), p.disk, p.disk + folder) >=
      static_cast<int>(sizeof path))
    return nullptr;
  OsEntry entry;
  // A folder, FIFO or link put in its place is not taken as the lock.
  if (OsQueryEntry(path, false, &entry) && entry.type != OsEntryType::Regular) return nullptr;
  OsLock* lock = OsLockFile(path, waitMs, held);
  return lock ? new PlatformLock{lock} : nullptr;
}

void PlatformUnlockData(PlatformLock* lock) {
  if (!lock) return;
  OsUnlock(lock->lock);
  delete lock;
}
