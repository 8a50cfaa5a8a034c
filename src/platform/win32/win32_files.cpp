// Win32 file primitives: wide-character calls on UTF-8 paths, reparse points, reading opens, the atomic replace, locks.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os_files.h"

struct OsTemporary {
  HANDLE handle;
  std::wstring name;  // the temporary's path
};

struct OsLock {
  HANDLE handle;
};

namespace {

using WidePath = wchar_t[kOsPathCapacity];

const wchar_t kTemporaryPrefix[] = L".tavro-write-";

// Converts a UTF-8 path into `out` with '\' separators. Paths near MAX_PATH or longer are
// made absolute with the "\\?\" prefix, which lifts that limit. False for a path that is not
// valid UTF-8 or does not fit. Allocation-free.
bool ToWide(const char* path, WidePath& out) {
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, out, kOsPathCapacity);
  if (n <= 1) return false;
  for (wchar_t* p = out; *p; ++p)
    if (*p == L'/') *p = L'\\';
  if (n < MAX_PATH - 12 || !std::wcsncmp(out, L"\\\\?\\", 4)) return true;
  WidePath full;
  std::memcpy(full, L"\\\\?\\", 4 * sizeof(wchar_t));
  const DWORD len = GetFullPathNameW(out, kOsPathCapacity - 4, full + 4, nullptr);
  if (len == 0 || len >= kOsPathCapacity - 4 || full[5] != L':') return false;  // drive paths only
  std::memcpy(out, full, (len + 5) * sizeof(wchar_t));
  return true;
}

// UTF-8 of a wide string into `out`; false when it has unpaired surrogates or does not fit.
bool ToUtf8(const wchar_t* w, char* out, size_t capacity) {
  const int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, w, -1, out, static_cast<int>(capacity), nullptr,
                                    nullptr);
  return n > 0;
}

// True when the last component of `path` is one of the names Windows reserves for devices in
// every folder (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension and letter case).
bool IsDeviceName(const wchar_t* path) {
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p; ++p)
    if (*p == L'\\' || *p == L':') name = p + 1;
  size_t len = 0;
  while (name[len] && name[len] != L'.' && name[len] != L' ') ++len;
  auto is = [&](const wchar_t* reserved) { return len == std::wcslen(reserved) && !_wcsnicmp(name, reserved, len); };
  if (is(L"CON") || is(L"PRN") || is(L"AUX") || is(L"NUL") || is(L"CONIN$") || is(L"CONOUT$")) return true;
  if (len == 4 && (!_wcsnicmp(name, L"COM", 3) || !_wcsnicmp(name, L"LPT", 3))) {
    const wchar_t d = name[3];
    return (d >= L'1' && d <= L'9') || d == L'\u00B9' || d == L'\u00B2' || d == L'\u00B3';
  }
  return false;
}

int64_t FileTimeNs(const FILETIME& t) {
  const int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  return (ticks - 116444736000000000LL) * 100;  // 100 ns ticks since 1601 to ns since 1970
}

// Opens `path` for reading its attributes only, following links; works for folders too.
HANDLE OpenToQuery(const wchar_t* path) {
  return CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Attributes, size and last change of an open file or folder. (GetFileInformationByHandle also
// asks for the volume's serial number, which costs a millisecond under Wine.)
struct HandleInfo {
  DWORD attributes;
  uint64_t size;
  int64_t changedNs;
};
bool QueryHandle(HANDLE h, HandleInfo* out) {
  FILE_BASIC_INFO basic;
  FILE_STANDARD_INFO standard;
  if (!GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) ||
      !GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard))
    return false;
  out->attributes = basic.FileAttributes | (standard.Directory ? FILE_ATTRIBUTE_DIRECTORY : 0);
  out->size = static_cast<uint64_t>(standard.EndOfFile.QuadPart);
  FILETIME written;
  written.dwLowDateTime = static_cast<DWORD>(basic.LastWriteTime.QuadPart);
  written.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(basic.LastWriteTime.QuadPart) >> 32);
  out->changedNs = FileTimeNs(written);
  return true;
}

constexpr int kHeldAttempts = 7;  // waits of 10, 20, 40, 80, 160 and 320 ms between them: 0.63 s

// Opens the regular file at `path` for reading: device names, folders and anything that is
// not a disk file are refused, and nothing waits (another program denying reads makes the
// open fail at once) unless `waitWhileHeld`: then a file another program holds is tried again
// for 0.63 s. INVALID_HANDLE_VALUE when refused; the size into *size.
HANDLE OpenRegular(const char* path, uint64_t* size, bool waitWhileHeld = false) {
  WidePath w;
  if (!ToWide(path, w) || IsDeviceName(w)) return INVALID_HANDLE_VALUE;
  const DWORD a = GetFileAttributesW(w);
  if (a == INVALID_FILE_ATTRIBUTES || (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
    return INVALID_HANDLE_VALUE;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < (waitWhileHeld ? kHeldAttempts : 1); ++attempt) {
    if (attempt > 0) Sleep(10u << (attempt - 1));
    h = CreateFileW(w, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    // Only a file held without sharing is waited for; a denied read is final.
    const DWORD error = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) break;
  }
  if (h == INVALID_HANDLE_VALUE) return h;
  HandleInfo info;
  if (GetFileType(h) != FILE_TYPE_DISK || !QueryHandle(h, &info) ||
      (info.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  *size = info.size;
  return h;
}

std::wstring FolderOf(const wchar_t* path) {
  const wchar_t* cut = std::wcsrchr(path, L'\\');
  return cut ? std::wstring(path, static_cast<size_t>(cut - path)) : std::wstring(L".");
}

// Another program (a virus scanner, an indexer, a backup) that holds the destination open for
// a moment makes the rename fail with one of these; it is tried again a few times.
bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}
constexpr int kCommitAttempts = kHeldAttempts;

// True while a process with this id runs (or may: one this process may not look at).
bool ProcessRuns(DWORD pid) {
  HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!p) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(p, 0) == WAIT_TIMEOUT;
  CloseHandle(p);
  return running;
}

// When this process was created, in FILETIME units; 0 when Windows cannot tell.
uint64_t ProcessCreated() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

uint64_t Ticks(const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

// Removes the temporaries ".tavro-write-PID-N" in `dir` that no running writer owns: what a
// writer killed before its commit left behind. That is one whose process no longer runs, or one
// named with this process's own id that was made and last written before this process was
// created (a killed run whose id came back: Wine gives the game the same id at every start).
// (Windows builds never named them otherwise.)
void RemoveStaleTemporaries(const std::wstring& dir) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW((dir + L"\\" + kTemporaryPrefix + L"*").c_str(), FindExInfoBasic, &d,
                              FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return;
  const size_t prefix = std::wcslen(kTemporaryPrefix);
  do {
    const wchar_t* p = d.cFileName + prefix;
    if (std::wcsncmp(d.cFileName, kTemporaryPrefix, prefix) != 0 || *p < L'1' || *p > L'9') continue;
    unsigned long long pid = 0;
    for (; *p >= L'0' && *p <= L'9' && pid <= 0xFFFFFFFFull; ++p) pid = pid * 10 + static_cast<unsigned>(*p - L'0');
    if (*p != L'-' || !p[1] || pid > 0xFFFFFFFFull) continue;
    for (++p; *p >= L'0' && *p <= L'9'; ++p) {
    }
    if (*p) continue;
    if (pid == GetCurrentProcessId()) {
      static const uint64_t created = ProcessCreated();
      const uint64_t made = Ticks(d.ftCreationTime) > Ticks(d.ftLastWriteTime) ? Ticks(d.ftCreationTime)
                                                                               : Ticks(d.ftLastWriteTime);
      if (created == 0 || made >= created) continue;
    } else if (ProcessRuns(static_cast<DWORD>(pid))) {
      continue;
    }
    DeleteFileW((dir + L"\\" + d.cFileName).c_str());
  } while (FindNextFileW(h, &d));
  FindClose(h);
}

}  // namespace

bool OsQueryEntry(const char* path, bool followLinks, OsEntry* out) {
  WidePath w;
  if (!ToWide(path, w)) return false;
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(w, GetFileExInfoStandard, &d)) return false;
  HandleInfo info{d.dwFileAttributes, (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow,
                  FileTimeNs(d.ftLastWriteTime)};
  if (info.attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    if (!followLinks) {
      *out = OsEntry{OsEntryType::Link, 0, info.changedNs};
      return true;
    }
    HANDLE h = OpenToQuery(w);
    if (h == INVALID_HANDLE_VALUE) return false;  // a link that leads nowhere
    const bool ok = QueryHandle(h, &info);
    CloseHandle(h);
    if (!ok) return false;
  }
  const OsEntryType type = (info.attributes & FILE_ATTRIBUTE_DIRECTORY) ? OsEntryType::Folder
                           : (info.attributes & FILE_ATTRIBUTE_DEVICE) || IsDeviceName(w) ? OsEntryType::Other
                                                                                           : OsEntryType::Regular;
  *out = OsEntry{type, type == OsEntryType::Regular ? info.size : 0, info.changedNs};
  return true;
}

// NTFS and FAT match names without regard to case (a folder may be made case-sensitive for
// Linux tools, which this program does not support); so does Wine.
bool OsNamesIgnoreCase() { return true; }

int64_t OsNowNs() {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  return FileTimeNs(now);
}

bool OsListFolder(const char* path, void (*visit)(void* context, const char* name), void* context) {
  WidePath w;
  if (!ToWide(path, w)) return false;
  const size_t len = std::wcslen(w);
  if (len + 3 > kOsPathCapacity) return false;
  std::wcscpy(w + len, L"\\*");
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(w, FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) {
    // An empty folder still lists "." and ".."; a missing one is no folder.
    return false;
  }
  char name[MAX_PATH * 4];
  do {
    if (!std::wcscmp(d.cFileName, L".") || !std::wcscmp(d.cFileName, L"..")) continue;
    if (ToUtf8(d.cFileName, name, sizeof name)) visit(context, name);  // else no UTF-8 name can reach it
  } while (FindNextFileW(h, &d));
  FindClose(h);
  return true;
}

bool OsRealPath(const char* path, char* out, size_t capacity) {
  WidePath w;
  if (!ToWide(path, w)) return false;
  HANDLE h = OpenToQuery(w);
  if (h == INVALID_HANDLE_VALUE) return false;
  WidePath real;
  const DWORD n = GetFinalPathNameByHandleW(h, real, kOsPathCapacity, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  if (n == 0 || n >= kOsPathCapacity) return false;
  // "\\?\C:\x" is given as "C:\x", "\\?\UNC\server\share\x" as "\\server\share\x".
  const wchar_t* text = real;
  if (!std::wcsncmp(real, L"\\\\?\\UNC\\", 8)) {
    real[6] = L'\\';
    text = real + 6;
  } else if (!std::wcsncmp(real, L"\\\\?\\", 4)) {
    text = real + 4;
  }
  return ToUtf8(text, out, capacity);
}

bool OsCreateFolder(const char* path) {
  WidePath w;
  return ToWide(path, w) && CreateDirectoryW(w, nullptr) != 0;
}

bool OsCopyInBackground(const char*, const char*) { return false; }

bool OsProgramPath(char* out, size_t capacity) {
  WidePath w;
  const DWORD n = GetModuleFileNameW(nullptr, w, kOsPathCapacity);
  if (n == 0 || n >= kOsPathCapacity) return false;
  for (wchar_t* p = w; *p; ++p)
    if (*p == L'\\') *p = L'/';
  return ToUtf8(w, out, capacity);
}

bool OsFileWritable(const char* path) {
  WidePath w;
  if (!ToWide(path, w)) return false;
  DWORD a = GetFileAttributesW(w);
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) {
    HANDLE h = OpenToQuery(w);
    HandleInfo info;
    a = h != INVALID_HANDLE_VALUE && QueryHandle(h, &info) ? info.attributes : INVALID_FILE_ATTRIBUTES;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  return a != INVALID_FILE_ATTRIBUTES && !(a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

bool OsReadableFileSize(const char* path, uint64_t* size) {
  HANDLE h = OpenRegular(path, size);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

namespace {

std::FILE* StreamOf(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "rb");
  if (!f) _close(fd);  // closes the handle too
  return f;
}

}  // namespace

std::FILE* OsOpenRead(const char* path, uint64_t* size) { return StreamOf(OpenRegular(path, size)); }

std::FILE* OsOpenReadWaiting(const char* path, uint64_t* size) { return StreamOf(OpenRegular(path, size, true)); }

OsLock* OsLockFile(const char* path, int waitMs, bool* held) {
  if (held) *held = false;
  WidePath w;
  if (!ToWide(path, w) || IsDeviceName(w)) return nullptr;
  // The entry itself is opened, a reparse point as well as a file, so that a link in the lock
  // file's place is seen (and refused) instead of followed.
  HANDLE h = CreateFileW(w, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  HandleInfo info;
  if (GetFileType(h) != FILE_TYPE_DISK || !QueryHandle(h, &info) ||
      (info.attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    CloseHandle(h);
    return nullptr;
  }
  // Polls so that the wait is bounded; a lock is held only for the few milliseconds of a save.
  for (int waited = 0;; waited += 5) {
    OVERLAPPED at{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return new OsLock{h};
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) break;
    if (waited >= waitMs) {
      if (held) *held = true;
      break;
    }
    Sleep(5);
  }
  CloseHandle(h);
  return nullptr;
}

void OsUnlock(OsLock* lock) {
  if (!lock) return;
  OVERLAPPED at{};
  UnlockFileEx(lock->handle, 0, 1, 0, &at);
  CloseHandle(lock->handle);
  delete lock;
}

void OsForceNamedTemporaries(bool) {}

OsTemporary* OsCreateTemporary(const char* destination) {
  WidePath w;
  if (!ToWide(destination, w)) return nullptr;
  const std::wstring dir = FolderOf(w);
  RemoveStaleTemporaries(dir);
  static unsigned serial = 0;
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::wstring name = dir + L"\\" + kTemporaryPrefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(++serial);
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return new OsTemporary{h, std::move(name)};
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return nullptr;
  }
  return nullptr;
}

bool OsWriteTemporary(OsTemporary* t, const void* data, size_t length) {
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    const DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(t->handle, p, chunk, &written, nullptr) || written == 0) return false;
    p += written;
    length -= written;
  }
  return true;
}

bool OsFlushTemporary(OsTemporary* t) { return FlushFileBuffers(t->handle) != 0; }

bool OsCommitTemporary(OsTemporary* t, const char* destination) {
  WidePath dest;
  bool ok = ToWide(destination, dest);
  if (!CloseHandle(t->handle)) ok = false;
  DWORD old = ok ? GetFileAttributesW(dest) : INVALID_FILE_ATTRIBUTES;
  if (old != INVALID_FILE_ATTRIBUTES) {
    // A rename onto a name in other letter case would give the entry the new spelling: keep
    // the existing one. The replaced file's attributes (hidden, archive, ...) carry over.
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileExW(dest, FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, 0);
    if (h != INVALID_HANDLE_VALUE) {
      FindClose(h);
      wchar_t* cut = std::wcsrchr(dest, L'\\');
      wchar_t* last = cut ? cut + 1 : dest;
      if (std::wcslen(d.cFileName) == std::wcslen(last)) std::wcscpy(last, d.cFileName);
    }
    const DWORD keep = old & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (keep) SetFileAttributesW(t->name.c_str(), keep);
  }
  bool moved = false;
  for (int attempt = 0; ok && attempt < kCommitAttempts; ++attempt) {
    if (attempt > 0) Sleep(10u << (attempt - 1));
    if (MoveFileExW(t->name.c_str(), dest, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      moved = true;
      break;
    }
    if (!HeldByAnother(GetLastError())) break;
  }
  if (!moved) DeleteFileW(t->name.c_str());
  delete t;
  return moved;
}

void OsDiscardTemporary(OsTemporary* t) {
  CloseHandle(t->handle);
  DeleteFileW(t->name.c_str());
  delete t;
}
