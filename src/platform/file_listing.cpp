// Folder listings: wildcard matching, sorted and capped listings, the remembered listings behind case-insensitive lookups.
#include "platform/file_listing.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_names.h"
#include "platform/os_files.h"
#include "platform/platform.h"

namespace {

// Case-insensitive listings of recently searched folders, so that asking for names that do not
// exist (a twin that was never made, for every piece of a deck) reads each folder once. A
// listing is used only while the folder's change time is what it was when it was read, and
// only when that change lay well before the reading, so a change within the file system's
// timestamp granularity is never missed; this process's own writes drop all listings.
struct FolderListing {
  std::string folder;
  int64_t changedNs = 0;
  std::vector<std::string> names;  // sorted by (lower-case name, name)
};
std::vector<FolderListing> listings;
constexpr size_t kMaxListings = 16;
constexpr int64_t kNsPerSecond = 1000000000;

bool LowerLess(const std::string& a, const std::string& b) {
  int c = CompareNoCase(a.c_str(), b.c_str());
  return c != 0 ? c < 0 : a < b;
}

void AddName(void* names, const char* name) { static_cast<std::vector<std::string>*>(names)->emplace_back(name); }

// Whole seconds of a time on the OS clock, rounded down.
int64_t Seconds(int64_t ns) { return ns >= 0 ? ns / kNsPerSecond : -((-ns + kNsPerSecond - 1) / kNsPerSecond); }

// The listing of `folder` when it can be trusted or read now; null when the folder cannot be read
// or changed too recently to be kept.
const FolderListing* Listing(const char* folder) {
  OsEntry entry;
  if (!OsQueryEntry(folder, true, &entry)) return nullptr;
  for (size_t i = 0; i < listings.size(); ++i) {
    FolderListing& l = listings[i];
    if (l.folder != folder) continue;
    if (l.changedNs == entry.changedNs) return &l;
    listings.erase(listings.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (Seconds(OsNowNs()) - Seconds(entry.changedNs) < 2) return nullptr;
  FolderListing l;
  l.folder = folder;
  l.changedNs = entry.changedNs;
  if (!OsListFolder(folder, AddName, &l.names)) return nullptr;
  std::sort(l.names.begin(), l.names.end(), LowerLess);
  if (listings.size() >= kMaxListings) listings.erase(listings.begin());
  listings.push_back(std::move(l));
  return &listings.back();
}

// A search of one folder read now: the smallest name equal to `want` without regard to case.
struct Search {
  const char* want;
  char* best;
};

void Consider(void* context, const char* name) {
  Search& s = *static_cast<Search*>(context);
  if (CompareNoCase(name, s.want) == 0 && (!s.best[0] || std::strcmp(name, s.best) < 0))
    std::memcpy(s.best, name, std::strlen(s.want) + 1);  // equal ignoring case: same length
}

struct Match {
  const char* pattern;
  std::vector<std::string>* names;
};

void KeepMatch(void* context, const char* name) {
  Match& m = *static_cast<Match*>(context);
  if (std::strlen(name) > static_cast<size_t>(kMaxNameLength)) return;
  if (PlatformWildcardMatch(m.pattern, name)) m.names->emplace_back(name);
}

}  // namespace

void ForgetListings() { listings.clear(); }

bool FindEntryNoCase(const char* folder, const char* want, char* out) {
  out[0] = '\0';
  if (const FolderListing* l = Listing(folder)) {
    auto it = std::lower_bound(l->names.begin(), l->names.end(), want,
                               [](const std::string& n, const char* w) { return CompareNoCase(n.c_str(), w) < 0; });
    if (it != l->names.end() && CompareNoCase(it->c_str(), want) == 0) std::memcpy(out, it->c_str(), it->size() + 1);
  } else {
    Search s{want, out};
    if (!OsListFolder(folder, Consider, &s)) return false;
  }
  return out[0] != '\0';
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

namespace {

// Every entry PlatformFindFiles lists, sorted, without its cap; false for a refused pattern.
bool MatchingEntries(const char* pattern, std::vector<std::string>* names) {
  if (!pattern) return false;
  size_t len = std::strlen(pattern);
  if (len == 0 || len > static_cast<size_t>(kMaxNameLength)) return false;
  const char* cut = pattern + len;
  while (cut > pattern && cut[-1] != '\\' && cut[-1] != '/') --cut;
  std::string folder(pattern, static_cast<size_t>(cut - pattern));
  if (!*cut || folder.empty()) return false;
  DataPath dirs[2];
  const int roots = ResolveDataFolders(folder.c_str(), dirs);
  for (int r = 0; r < roots; ++r) {
    std::vector<std::string> found;
    Match m{cut, &found};
    if (!OsListFolder(dirs[r].disk, KeepMatch, &m)) continue;
    const size_t earlier = names->size();
    for (const auto& s : found) {
      if (!EntryInDataRoot(dirs[r], s.c_str())) continue;  // a link out of its root is missing
      // A name the user's folder holds (in any case) hides the installed one.
      bool shadowed = false;
      for (size_t k = 0; k < earlier && !shadowed; ++k) shadowed = CompareNoCase((*names)[k].c_str(), s.c_str()) == 0;
      if (!shadowed) names->push_back(s);
    }
  }
  std::sort(names->begin(), names->end());
  return true;
}

}  // namespace

int PlatformFindFiles(const char* pattern, char (*slots)[256], int maxSlots) {
  std::vector<std::string> names;
  if (maxSlots <= 0 || !MatchingEntries(pattern, &names)) return 0;
  int n = 0;
  for (const auto& s : names) {
    if (n >= maxSlots) break;
    std::memcpy(slots[n], s.c_str(), s.size() + 1);
    ++n;
  }
  return n;
}

int PlatformVisitFiles(const char* pattern, void (*visit)(void* context, const char* name), void* context) {
  std::vector<std::string> names;
  if (!MatchingEntries(pattern, &names)) return 0;
  for (const auto& s : names) visit(context, s.c_str());
  return static_cast<int>(names.size());
}
