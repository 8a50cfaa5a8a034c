// Test fixture: a fresh temporary working directory with an empty data/ folder.
#include "support/temp_data.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/data_roots.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "sound/effects.h"

namespace fs = std::filesystem;

namespace {

// Death tests on Windows start the test anew in a child process, which runs up to the statement
// that is to die. The child must work in the directory of the test that started it, so that what
// it writes there is found after it ended; the directory travels in the environment.
constexpr const char* kRootVariable = "TAVRO_TEST_ROOT";

bool IsDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

void PublishRoot(const std::string& root) {
#ifdef _WIN32
  _putenv_s(kRootVariable, root.c_str());
#else
  (void)root;  // death tests fork here: the child has the directory already
#endif
}

}  // namespace

void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value) setenv(name, value, 1);
  else unsetenv(name);
#endif
}

bool MakeSymlink(const std::string& target, const std::string& link) {
#ifdef _WIN32
  std::wstring to = fs::path(target).make_preferred().wstring();
  const fs::path from = fs::path(link).make_preferred();
  std::error_code ec;
  const bool folder = fs::is_directory(from.parent_path() / to, ec) || fs::is_directory(fs::path(to), ec);
  const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  if (!CreateSymbolicLinkW(from.wstring().c_str(), to.c_str(), flags)) return false;
  const DWORD a = GetFileAttributesW(from.wstring().c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);  // Wine reports success, makes nothing
#else
  std::error_code ec;
  fs::create_symlink(target, link, ec);
  return !ec;
#endif
}

void TempDataTest::SetUp() {
  // No user folder nor installed content: the fixture's data/ is the one root, whatever this
  // machine has installed (a data/ without content gives way to installed content).
  PlatformSetDataRoots("", "");
  SetWorkingDataIgnored(false);
  // Each test starts a run of its own: every message shows again, no track stands in.
  ForgetShownMessages();
  ForgetStandIns();
  previous_ = fs::current_path().string();
  borrowed_ = false;
  if (IsDeathTestChild()) {
    if (const char* inherited = std::getenv(kRootVariable); inherited && *inherited) {
      root_ = inherited;
      borrowed_ = true;
      fs::current_path(root_);
      return;
    }
  }
  // A new directory of a random name, made only when no other has it.
  std::random_device seed;
  for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "tavro-test-%08x", static_cast<unsigned>(seed()));
    fs::path p = fs::temp_directory_path() / name;
    std::error_code ec;
    if (fs::create_directory(p, ec)) root_ = p.string();
  }
  ASSERT_FALSE(root_.empty()) << "cannot make a temporary directory";
  fs::create_directory(fs::path(root_) / "data");
  fs::current_path(root_);
  PublishRoot(root_);
}

void TempDataTest::TearDown() {
  PlatformSetDataRoots(nullptr, nullptr);
  std::error_code ec;
  fs::current_path(previous_, ec);
  if (!root_.empty() && !borrowed_) fs::remove_all(root_, ec);
}

void TempDataTest::WriteTestFile(const std::string& relPath, const std::string& bytes) {
  fs::path p = fs::path(root_) / relPath;
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDataTest::ReadTestFile(const std::string& relPath) {
  std::ifstream f(fs::path(root_) / relPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
