// The track list: the music folder's names in a fixed order, the game's own tracks always among them.
#include "sound/track_list.h"

#include <cstring>

#include "shell/data_files.h"
#include "sound/effects.h"

namespace {

int Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Name order as a player reads it: runs of digits by their value ("track2" before "track10"),
// other characters without regard to (ASCII) case; byte order between names that still tie.
int CompareNames(const char* a, const char* b) {
  const char *p = a, *q = b;
  for (;;) {
    if (IsDigit(*p) && IsDigit(*q)) {
      while (*p == '0') ++p;
      while (*q == '0') ++q;
      size_t np = 0, nq = 0;
      while (IsDigit(p[np])) ++np;
      while (IsDigit(q[nq])) ++nq;
      if (np != nq) return np < nq ? -1 : 1;
      for (size_t k = 0; k < np; ++k)
        if (p[k] != q[k]) return p[k] < q[k] ? -1 : 1;
      p += np;
      q += nq;
      continue;
    }
    const int d = Lower(static_cast<unsigned char>(*p)) - Lower(static_cast<unsigned char>(*q));
    if (d != 0) return d;
    if (!*p) break;
    ++p;
    ++q;
  }
  return std::strcmp(a, b);
}

bool SameNameNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (Lower(static_cast<unsigned char>(*a)) != Lower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

bool IsOwnTrack(const char* name) {
  for (const char* own : kOwnTracks)
    if (SameNameNoCase(name, own)) return true;
  return false;
}

// The names kept so far in NameList's slots, with their group (0 "*.wav", 1 "*.vag").
struct Selection {
  int count = 0;
  int group[kNameListSlots];
  bool own[kNameListSlots];
  int worst = -1;  // the last-ordered name that is not one of the game's own, once the list is full
  int visiting = 0;
};
Selection chosen;

bool Before(int groupA, const char* a, int groupB, const char* b) {
  if (groupA != groupB) return groupA < groupB;
  return CompareNames(a, b) < 0;
}

void FindWorst(Selection& s) {
  s.worst = -1;
  for (int i = 0; i < s.count; ++i)
    if (!s.own[i] && (s.worst < 0 || Before(s.group[s.worst], NameList.names[s.worst], s.group[i], NameList.names[i])))
      s.worst = i;
}

void Store(Selection& s, int slot, const char* name, bool own) {
  const size_t n = strnlen(name, kNameLength - 1);
  std::memcpy(NameList.names[slot], name, n);
  NameList.names[slot][n] = 0;
  s.group[slot] = s.visiting;
  s.own[slot] = own;
}

void Offer(void* context, const char* name) {
  Selection& s = *static_cast<Selection*>(context);
  const bool own = IsOwnTrack(name);
  if (s.count < kNameListSlots) {
    Store(s, s.count++, name, own);
    if (s.count == kNameListSlots) FindWorst(s);
    return;
  }
  if (s.worst < 0) return;
  if (!own && !Before(s.visiting, name, s.group[s.worst], NameList.names[s.worst])) return;
  Store(s, s.worst, name, own);
  FindWorst(s);
}

}  // namespace

int ListMusicTracks() {
  Selection& s = chosen;
  s = Selection{};
  s.visiting = 0;
  VisitFiles("data\\sounds\\themes\\*.wav", Offer, &s);
  s.visiting = 1;
  VisitFiles("data\\sounds\\themes\\*.vag", Offer, &s);
  // Into list order: an insertion sort of the kept names through a scratch copy.
  static char sorted[kNameListSlots][kNameLength];
  int order[kNameListSlots];
  for (int i = 0; i < s.count; ++i) {
    int k = i;
    while (k > 0 && Before(s.group[i], NameList.names[i], s.group[order[k - 1]], NameList.names[order[k - 1]])) {
      order[k] = order[k - 1];
      --k;
    }
    order[k] = i;
  }
  for (int i = 0; i < s.count; ++i) std::memcpy(sorted[i], NameList.names[order[i]], kNameLength);
  std::memcpy(NameList.names, sorted, sizeof(sorted[0]) * size_t(s.count));
  NameList.count = s.count;
  return NameList.count;
}

int PlayingTrackIndex() {
  const char* playing = ThemeTrackName();
  if (playing[0]) {
    for (int i = 0; i < NameList.count; ++i)
      if (std::strcmp(NameList.names[i], playing) == 0) return i;
    for (int i = 0; i < NameList.count; ++i)
      if (SameNameNoCase(NameList.names[i], playing)) return i;
    return -1;
  }
  for (int i = 0; i < NameList.count; ++i)
    if (ThemeCopyHolds(NameList.names[i])) {
      SetThemeTrackName(NameList.names[i]);
      return i;
    }
  return -1;
}
