// Win32 file layer: names confined to data/, wide-character calls on UTF-8 names, atomic replace, sorted listings.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"

struct PlatformFile {
  HANDLE handle;
  // Read buffer for PlatformRead and PlatformReadLine.
  char buffer[4096];
  DWORD pos, end;
};

namespace {

constexpr int kMaxParts = kMaxNameLength / 2 + 1;

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

std::string Utf8(const wchar_t* w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return std::string();
  std::string s(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}

bool SameLetters(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

// Splits `name` into components, resolving "." and "..". False when the name is empty, too
// long, absolute, carries a drive letter or a stream name, climbs above the working directory
// or does not start with "data".
bool SplitName(const char* name, std::vector<std::string>* parts) {
  if (!name || !name[0]) return false;
  size_t len = std::strlen(name);
  if (len > static_cast<size_t>(kMaxNameLength)) return false;
  if (name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) return false;
  parts->clear();
  std::string cur;
  for (size_t i = 0; i <= len; ++i) {
    char c = name[i];
    if (c != '\\' && c != '/' && c != '\0') {
      cur += c;
      continue;
    }
    if (cur == "..") {
      if (parts->empty()) return false;
      parts->pop_back();
    } else if (!cur.empty() && cur != ".") {
      if (static_cast<int>(parts->size()) >= kMaxParts) return false;
      parts->push_back(cur);
    }
    cur.clear();
  }
  return !parts->empty() && SameLetters((*parts)[0].c_str(), "data");
}

// The final path of an existing file or folder, every link and junction followed; empty when
// it cannot be opened.
std::wstring FinalPath(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::wstring();
  std::wstring out(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
  if (n >= out.size()) {
    out.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, out.data(), static_cast<DWORD>(out.size()), FILE_NAME_NORMALIZED);
  }
  CloseHandle(h);
  if (n == 0 || n >= out.size()) return std::wstring();
  out.resize(n);
  return out;
}

bool SameFolderPrefix(const std::wstring& path, const std::wstring& root) {
  if (path.size() < root.size()) return false;
  if (CompareStringOrdinal(path.c_str(), static_cast<int>(root.size()), root.c_str(), static_cast<int>(root.size()),
                           TRUE) != CSTR_EQUAL)
    return false;
  return path.size() == root.size() || path[root.size()] == L'\\';
}

// True when the deepest existing folder or file along `parts` (joined from the working
// directory) still lies inside the final path of data/: a junction, symbolic link or other
// reparse point that leads out of it is refused. Only paid for when a reparse point is met.
bool StaysInside(const std::vector<std::string>& parts) {
  std::wstring path = L".";
  bool reparse = false;
  size_t existing = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    std::wstring next = path + L"\\" + Wide(parts[i]);
    DWORD a = GetFileAttributesW(next.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) break;
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) reparse = true;
    path = next;
    existing = i + 1;
  }
  if (!reparse || existing <= 1) return true;
  std::wstring root = FinalPath(L".\\" + Wide(parts[0]));
  std::wstring reached = FinalPath(path);
  return !root.empty() && !reached.empty() && SameFolderPrefix(reached, root);
}

// Resolves a program name to a wide path relative to the working directory. The file system
// matches names without regard to case itself.
bool Resolve(const char* name, std::wstring* out) {
  std::vector<std::string> parts;
  if (!SplitName(name, &parts) || !StaysInside(parts)) return false;
  std::string joined;
  for (const std::string& p : parts) {
    if (!joined.empty()) joined += '\\';
    joined += p;
  }
  *out = Wide(joined);
  return !out->empty();
}

bool IsRegularFile(const std::wstring& path, uint64_t* size = nullptr) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) return false;
  if (d.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return false;
  if (size) *size = (static_cast<uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
  return true;
}

HANDLE OpenForReading(const std::wstring& path) {
  if (!IsRegularFile(path)) return INVALID_HANDLE_VALUE;
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE h, const void* data, size_t length) {
  const char* p = static_cast<const char*>(data);
  while (length > 0) {
    DWORD chunk = length > (1u << 30) ? (1u << 30) : static_cast<DWORD>(length);
    DWORD written = 0;
    if (!WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
    p += written;
    length -= written;
  }
  return true;
}

// Another program (a virus scanner, an indexer, a backup) holding the destination open for a
// moment makes the rename fail with one of these; it is tried again a few times.
bool HeldByAnother(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

constexpr int kRenameAttempts = 6;  // waits of 10, 20, 40, 80, 160 ms: about 0.3 s in all

// `path` with its last component spelt as the existing entry is (a rename onto a name in
// other letter case would give the entry the new spelling).
std::wstring AsOnDisk(const std::wstring& path, size_t slash) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW(path.c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return path;
  FindClose(h);
  return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + d.cFileName;
}

// Writes through a temporary file in the destination's folder: `fill` writes the content, the
// file is flushed to disk, closed and moved over `path` with write-through. A read-only
// destination is never replaced. False leaves the destination as it was.
template <class Fill>
bool ReplaceAtomically(std::wstring path, Fill fill) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)))
    return false;
  size_t slash = path.rfind(L'\\');
  if (attributes != INVALID_FILE_ATTRIBUTES) path = AsOnDisk(path, slash);
  std::wstring dir = slash == std::wstring::npos ? L"." : path.substr(0, slash);
  static unsigned serial = 0;
  std::wstring tmp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 64 && h == INVALID_HANDLE_VALUE; ++attempt) {
    tmp = dir + L"\\.tavro-write-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++serial);
    h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = fill(h) && FlushFileBuffers(h);
  if (!CloseHandle(h)) ok = false;
  if (ok) {
    ok = false;
    for (int attempt = 0; attempt < kRenameAttempts; ++attempt) {
      if (attempt > 0) Sleep(10u << (attempt - 1));
      if (MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = true;
        break;
      }
      if (!HeldByAnother(GetLastError())) break;
    }
  }
  if (!ok) DeleteFileW(tmp.c_str());
  return ok;
}

}  // namespace

bool PlatformResolvePath(const char* name, bool create, char* out, size_t capacity) {
  std::wstring w;
  if (!Resolve(name, &w)) return false;
  if (GetFileAttributesW(w.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // A name being created needs its folder; any other name must exist.
    size_t slash = w.rfind(L'\\');
    if (!create || slash == std::wstring::npos) return false;
    DWORD a = GetFileAttributesW(w.substr(0, slash).c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
  }
  std::string p = Utf8(w.c_str());
  if (p.empty() || p.size() + 1 > capacity) return false;
  std::memcpy(out, p.c_str(), p.size() + 1);
  return true;
}

int64_t PlatformFileSize(const char* name) {
  std::wstring p;
  if (!Resolve(name, &p)) return -1;
  HANDLE h = OpenForReading(p);
  if (h == INVALID_HANDLE_VALUE) return -1;
  LARGE_INTEGER size;
  int64_t result = GetFileSizeEx(h, &size) ? static_cast<int64_t>(size.QuadPart) : -1;
  CloseHandle(h);
  return result;
}

PlatformFile* PlatformOpenRead(const char* name) {
  std::wstring p;
  if (!Resolve(name, &p)) return nullptr;
  HANDLE h = OpenForReading(p);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  PlatformFile* f = new PlatformFile;
  f->handle = h;
  f->pos = f->end = 0;
  return f;
}

uint64_t PlatformFileLength(PlatformFile* f) {
  LARGE_INTEGER size;
  return GetFileSizeEx(f->handle, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
}

namespace {
// Refills the read buffer when it is empty; false at the end of the file or on an error.
bool Fill(PlatformFile* f) {
  if (f->pos < f->end) return true;
  DWORD got = 0;
  if (!ReadFile(f->handle, f->buffer, sizeof f->buffer, &got, nullptr) || got == 0) return false;
  f->pos = 0;
  f->end = got;
  return true;
}
}  // namespace

size_t PlatformRead(PlatformFile* f, void* dst, size_t count) {
  char* out = static_cast<char*>(dst);
  size_t done = 0;
  while (done < count) {
    if (f->pos < f->end) {
      size_t n = std::min<size_t>(count - done, f->end - f->pos);
      std::memcpy(out + done, f->buffer + f->pos, n);
      f->pos += static_cast<DWORD>(n);
      done += n;
      continue;
    }
    size_t left = count - done;
    if (left >= sizeof f->buffer) {  // large reads go straight into the destination
      DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left), got = 0;
      if (!ReadFile(f->handle, out + done, chunk, &got, nullptr) || got == 0) break;
      done += got;
    } else if (!Fill(f)) {
      break;
    }
  }
  return done;
}

char* PlatformReadLine(PlatformFile* f, char* buffer, int capacity) {
  if (capacity < 2) return nullptr;
  int n = 0;
  while (n < capacity - 1 && Fill(f)) {
    char c = f->buffer[f->pos++];
    buffer[n++] = c;
    if (c == '\n') break;
  }
  if (n == 0) return nullptr;
  buffer[n] = '\0';
  return buffer;
}

void PlatformClose(PlatformFile* f) {
  if (!f) return;
  CloseHandle(f->handle);
  delete f;
}

bool PlatformWriteFileAtomic(const char* name, const void* data, size_t length) {
  std::wstring p;
  if (!Resolve(name, &p)) return false;
  return ReplaceAtomically(p, [&](HANDLE h) { return length == 0 || WriteAll(h, data, length); });
}

bool PlatformCopyFile(const char* src, const char* dst) {
  std::wstring sp, dp;
  if (!Resolve(src, &sp) || !Resolve(dst, &dp)) return false;
  HANDLE in = OpenForReading(sp);
  if (in == INVALID_HANDLE_VALUE) return false;
  bool ok = ReplaceAtomically(dp, [&](HANDLE out) {
    static char buf[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(in, buf, sizeof buf, &got, nullptr)) return false;
      if (got == 0) return true;
      if (!WriteAll(out, buf, got)) return false;
    }
  });
  CloseHandle(in);
  return ok;
}

bool PlatformWildcardMatch(const char* pattern, const char* name) {
  // Iterative match with backtracking to the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    char pc = *pattern, nc = *name;
    if (pc == '*') {
      star = pattern++;
      resume = name;
    } else if (pc && (pc == '?' || std::tolower(static_cast<unsigned char>(pc)) ==
                                       std::tolower(static_cast<unsigned char>(nc)))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

int PlatformFindFiles(const char* pattern, char (*slots)[256], int maxSlots) {
  if (!pattern || maxSlots <= 0) return 0;
  size_t len = std::strlen(pattern);
  if (len == 0 || len > static_cast<size_t>(kMaxNameLength)) return 0;
  const char* cut = pattern + len;
  while (cut > pattern && cut[-1] != '\\' && cut[-1] != '/') --cut;
  std::string folder(pattern, static_cast<size_t>(cut - pattern));
  std::string last(cut);
  if (last.empty() || folder.empty()) return 0;
  std::wstring dir;
  if (!Resolve(folder.c_str(), &dir)) return 0;
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileExW((dir + L"\\*").c_str(), FindExInfoBasic, &d, FindExSearchNameMatch, nullptr, 0);
  if (h == INVALID_HANDLE_VALUE) return 0;
  std::vector<std::string> names;
  do {
    if (!std::wcscmp(d.cFileName, L".") || !std::wcscmp(d.cFileName, L"..")) continue;
    std::string n = Utf8(d.cFileName);
    if (n.empty() || n.size() > static_cast<size_t>(kMaxNameLength)) continue;
    // Matched here rather than by the system, whose patterns also match the short 8.3 names.
    if (PlatformWildcardMatch(last.c_str(), n.c_str())) names.push_back(std::move(n));
  } while (FindNextFileW(h, &d));
  FindClose(h);
  std::sort(names.begin(), names.end());
  int n = 0;
  for (const auto& s : names) {
    if (n >= maxSlots) break;
    std::memcpy(slots[n], s.c_str(), s.size() + 1);
    ++n;
  }
  return n;
}
