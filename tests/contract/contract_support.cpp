// What the contract's cases share: the working folder, the window fixture, test frames and the window's pixels.
#include "contract/contract_support.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "contract/probe.h"
#include "platform/data_roots.h"

namespace fs = std::filesystem;

namespace {

bool gHasWindow = false;
std::string gPresentLog;

}  // namespace

void FolderContract::SetUp() {
  PlatformSetDataRoots("", "");
  SetWorkingDataIgnored(false);
  previous_ = fs::current_path().string();
  std::random_device seed;
  for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "tavro-contract-%08x", static_cast<unsigned>(seed()));
    const fs::path p = fs::temp_directory_path() / name;
    std::error_code ec;
    if (fs::create_directory(p, ec)) root_ = p.string();
  }
  ASSERT_FALSE(root_.empty()) << "cannot make a temporary folder";
  fs::create_directory(fs::path(root_) / "data");
  fs::current_path(root_);
}

void FolderContract::TearDown() {
  PlatformSetDataRoots(nullptr, nullptr);
  std::error_code ec;
  fs::current_path(previous_, ec);
  if (root_.empty()) return;
  // Read-only files left by a case would stop the removal on Windows.
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

void FolderContract::Write(const std::string& relPath, const std::string& bytes) {
  const fs::path p = fs::path(root_) / relPath;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FolderContract::Read(const std::string& relPath) {
  std::ifstream f(fs::path(root_) / relPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool FolderContract::Link(const std::string& target, const std::string& link) {
#ifdef _WIN32
  const fs::path from = fs::path(root_) / fs::path(link).make_preferred();
  const std::wstring to = fs::path(target).make_preferred().wstring();
  std::error_code ec;
  const bool folder = fs::is_directory(from.parent_path() / to, ec);
  const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (!CreateSymbolicLinkW(from.wstring().c_str(), to.c_str(), flags)) return false;
  const DWORD a = GetFileAttributesW(from.wstring().c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);  // Wine says yes and makes none
#else
  std::error_code ec;
  fs::create_symlink(target, fs::path(root_) / link, ec);
  return !ec;
#endif
}

std::vector<std::string> FolderContract::Names(const std::string& relPath) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(root_) / relPath, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool ContractHasWindow() { return gHasWindow; }
void SetContractHasWindow(bool made) { gHasWindow = made; }

void WindowContract::SetUp() {
  if (!gHasWindow) GTEST_SKIP() << "no window on " << ProbeName();
  ProbeSync();
  TakeMessages();
}

void WindowContract::TearDown() {
  if (!gHasWindow) return;
  ProbeMinimise(false);
  ProbeFocus(true);
  PlatformShowPointer(true);
  ProbeSync();
  TakeMessages();
}

std::vector<PlatformMessage> TakeMessages() {
  std::vector<PlatformMessage> out;
  PlatformMessage m;
  while (PlatformPeekMessage()) {
    if (!PlatformGetMessage(&m)) break;
    out.push_back(m);
  }
  return out;
}

std::vector<PlatformMessage> InputOf(const std::vector<PlatformMessage>& messages) {
  std::vector<PlatformMessage> out;
  for (const PlatformMessage& m : messages)
    if (m.kind != MessageKind::Paint && m.kind != MessageKind::None) out.push_back(m);
  return out;
}

std::vector<uint16_t> PatternFrame(uint32_t seed) {
  std::vector<uint16_t> f(static_cast<size_t>(kProbeWidth) * kProbeHeight);
  uint32_t x = seed * 2654435761u + 1;
  for (uint16_t& p : f) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    p = static_cast<uint16_t>(x & 0x7FFF);
  }
  return f;
}

void PresentWindowed() {
  PlatformBlitWindowed();
  PlatformFinishPresent();
  ProbeSync();
}

::testing::AssertionResult WindowShows(const uint16_t* frame) {
  std::vector<uint32_t> shown;
  if (!ProbeReadWindow(&shown)) return ::testing::AssertionFailure() << "the window cannot be read back";
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < kProbeHeight; ++y)
    for (int x = 0; x < kProbeWidth; ++x) {
      const uint16_t v = frame[static_cast<size_t>(y) * kProbeWidth + x];
      const uint32_t s = shown[static_cast<size_t>(y) * kProbeWidth + x];
      const uint32_t r = (s >> 19) & 31, g = (s >> 11) & 31, b = (s >> 3) & 31;
      if (r == ((v >> 10) & 31u) && g == ((v >> 5) & 31u) && b == (v & 31u)) continue;
      if (wrong++ < 3) {
        char line[96];
        std::snprintf(line, sizeof line, " (%d, %d): frame 0x%04x, shown 0x%06x;", x, y, v, static_cast<unsigned>(s));
        first << line;
      }
    }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ:" << first.str();
}

void SetPresentLogPath(const std::string& path) { gPresentLog = path; }

char LastPresentLogged() {
  std::ifstream f(gPresentLog, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return bytes.empty() ? 0 : bytes.back();
}
