// Test fixture: the default data folder made by tavro-mkdata, built once and copied into each test's data/.
#include "support/default_data.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// A folder this process built; removed when the process that made it ends (a death test's
// forked child leaves it alone).
struct BuiltHere {
  std::string folder;
  pid_t owner = 0;
  ~BuiltHere() {
    // Empty means nothing was built. A forked child inherits a copy of the static record, so the
    // process id decides who may delete.
    if (folder.empty() || getpid() != owner) return;
    std::error_code ec;
    // `folder` ends in "/data", so its parent, the randomly named root, is removed. The error code
    // form keeps a failed removal from throwing out of a destructor.
    fs::remove_all(fs::path(folder).parent_path(), ec);
  }
};

std::string BuildOnce() {
  static BuiltHere built;
  std::error_code ec;
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, "tavro-default-data-%08x", static_cast<unsigned>(seed()));
    const fs::path root = fs::temp_directory_path(ec) / name;
    // create_directory returns false without an error when the name is taken, so a folder made by
    // another process is never adopted; the next random name is tried.
    if (ec || !fs::create_directory(root, ec) || ec) continue;
    const fs::path out = root / "data";
    // Recorded before the command runs, so that a failed or partial build is also removed at exit.
    built.folder = out.string();
    built.owner = getpid();
    const std::string command = "'" + MkdataPath() + "' --out '" + out.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return out.string();
  }
  return "";
}
#endif

std::string FindOrBuild() {
#ifdef _WIN32
  return std::string(TAVRO_SOURCE_DIR) + "/data";
#else
  std::error_code ec;
  // Unset, empty or not a folder all fall through to building. A shared folder is not entered in
  // BuiltHere, so this process leaves it in place.
  if (const char* shared = std::getenv("TAVRO_DEFAULT_DATA"); shared && *shared && fs::is_directory(shared, ec))
    return shared;
  return BuildOnce();
#endif
}

}  // namespace

std::string MkdataPath() { return std::string(TAVRO_BINARY_DIR) + "/tavro-mkdata"; }

const std::string& DefaultDataFolder() {
  // The first result is kept for the whole process, an empty one included: a failed build is not
  // tried again.
  static const std::string folder = FindOrBuild();
  return folder;
}

void MakeDefaultData() {
  const std::string& from = DefaultDataFolder();
  ASSERT_FALSE(from.empty()) << "tavro-mkdata could not make the default data";
  std::error_code ec;
  fs::copy(from, "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << "cannot copy the default data from " << from << ": " << ec.message();
}

void DefaultData::SetUp() {
  TempDataTest::SetUp();
  MakeDefaultData();
}

std::vector<fs::path> DefaultData::Files(const std::string& ext) {
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator("data")) {
    if (!e.is_regular_file()) continue;
    std::string x = e.path().extension().string();
    // The cast matters because tolower is undefined for negative char values. Only the file's side
    // is lowered, so ".TGA" matches ".tga" but an `ext` of ".TGA" matches nothing.
    for (auto& c : x) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (x == ext) out.push_back(e.path());
  }
  // Directory iteration has no fixed order; sorting gives the tests a repeatable one.
  std::sort(out.begin(), out.end());
  return out;
}
