// Fuzz target for folder listings: line 1 is a wildcard pattern, each further line names a file made
// in a fresh folder; the listing must hold exactly the sorted matches (capped) and every file must be
// found by its name in upper case.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/data_files.h"

using namespace fuzzsupport;

namespace {

// The wildcard rule as a table over prefixes: '*' any run, '?' one byte, other bytes equal in any case.
bool Matches(const std::string& p, const std::string& n) {
  // at[j]: the first i pattern bytes match the first j name bytes.
  std::vector<char> at(n.size() + 1, 0), next(n.size() + 1);
  at[0] = 1;
  for (char pc : p) {
    std::fill(next.begin(), next.end(), 0);
    for (size_t j = 0; j <= n.size(); j++) {
      if (pc == '*') next[j] = at[j] || (j > 0 && next[j - 1]);
      else if (j > 0 && at[j - 1])
        next[j] = pc == '?' || std::tolower(static_cast<unsigned char>(pc)) ==
                                   std::tolower(static_cast<unsigned char>(n[j - 1]));
    }
    at.swap(next);
  }
  return at[n.size()] != 0;
}

// A line as a file name: no separators or NUL, at most 60 bytes; "", ".", ".." are dropped.
std::string AsName(const std::string& line) {
  std::string s;
  for (char c : line)
    if (c != '/' && c != '\\' && c != '\0' && s.size() < 60) s.push_back(c);
  // The file layer's own temporaries are removed by it, not listed.
  return s == "." || s == ".." || s.rfind(".tavro-", 0) == 0 ? std::string() : s;
}

char Slots[kNameListSlots][kNameLength];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string a = "*.VAG\ntheme.vag\nTheme2.Vag\nnotes.txt\nx.vag.bak\n";
  const std::string b = "?a*b?\nxab\nxaZZbQ\nAAB\nxab\n\xc3\xa9" "ab1\n";
  const std::string c = "**?*\n\x01\n~\n \n.hidden\n";
  MaybeWriteSeeds({Bytes(a.begin(), a.end()), Bytes(b.begin(), b.end()), Bytes(c.begin(), c.end())});
  EnterTempData();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size && lines.size() <= 200; i++) {
    if (data[i] == '\n') lines.emplace_back();
    else lines.back().push_back(char(data[i]));
  }
  std::string pattern = AsName(lines[0]);
  if (pattern.empty()) return 0;
  std::error_code ec;
  std::filesystem::remove_all("data/l", ec);
  std::filesystem::create_directories("data/l");
  std::set<std::string> made;
  for (size_t k = 1; k < lines.size(); k++) {
    const std::string name = AsName(lines[k]);
    if (name.empty() || made.count(name)) continue;
    const std::string path = "data/l/" + name;
    WriteFile(path.c_str(), reinterpret_cast<const uint8_t*>("x"), 1);
    if (std::filesystem::is_regular_file(path, ec)) made.insert(name);
  }
  const int n = FindFiles(("data\\l\\" + pattern).c_str(), Slots, kNameListSlots);
  std::vector<std::string> expected;
  for (const std::string& name : made)
    if (Matches(pattern, name)) expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  if (expected.size() > size_t(kNameListSlots)) expected.resize(kNameListSlots);
  if (n != int(expected.size())) __builtin_trap();
  for (int i = 0; i < n; i++)
    if (expected[size_t(i)] != Slots[i]) __builtin_trap();
  for (const std::string& name : made) {
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (FileSize(("data\\l\\" + upper).c_str()) != 1) __builtin_trap();
  }
  return 0;
}
