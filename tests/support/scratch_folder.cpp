// A temporary working directory holding a data folder, for tests that load content by name.
#include "support/scratch_folder.h"
#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace {
// Gives a test its own temporary working directory with a data folder, and removes it afterwards.
// Names may use backslashes, which OnDisk turns into slashes below the root. The working directory
// belongs to the whole process, so these objects must be destroyed in reverse order of creation.
std::filesystem::path OnDisk(const std::string& root, std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return std::filesystem::path(root) / name;
}
}  // namespace

ScratchFolder::ScratchFolder() {
  static std::atomic<int> serial{0};
  std::random_device rd;
  previous_ = std::filesystem::current_path();
  auto dir = std::filesystem::temp_directory_path() /
             ("tavro-scratch-" + std::to_string(rd()) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(dir / "data");
  root_ = dir.string();
  std::filesystem::current_path(dir);
}

// The old directory is restored before the removal, since some platforms refuse to delete the
// current one. Error codes keep the destructor from throwing.
ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  std::filesystem::remove_all(root_, ec);
}

void ScratchFolder::WriteText(const std::string& name, const std::string& text) const {
  auto path = OnDisk(root_, name);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool ScratchFolder::Exists(const std::string& name) const { return std::filesystem::exists(OnDisk(root_, name)); }

// A missing file reads as an empty string; Exists tells the two apart.
std::string ScratchFolder::Read(const std::string& name) const {
  std::ifstream in(OnDisk(root_, name), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
