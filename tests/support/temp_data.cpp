// Test fixture: a fresh temporary working directory with an empty data/ folder.
#include "support/temp_data.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

void TempDataTest::SetUp() {
  previous_ = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "tavro-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  root_ = buf.data();
  fs::create_directory(fs::path(root_) / "data");
  fs::current_path(root_);
}

void TempDataTest::TearDown() {
  std::error_code ec;
  fs::current_path(previous_, ec);
  if (!root_.empty()) fs::remove_all(root_, ec);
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
