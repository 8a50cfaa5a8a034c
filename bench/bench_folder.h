// Benchmark support: a temporary working folder of the run's own, entered while it lives and removed with everything in it.
#pragma once
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class BenchFolder {
 public:
  // Makes a new folder of a name no other run holds under the system's temporary folder and
  // makes it the working directory; ok() is false when none could be made.
  BenchFolder() {
    std::error_code ec;
    previous_ = std::filesystem::current_path(ec);
    std::random_device seed;
    for (int attempt = 0; attempt < 100 && root_.empty(); ++attempt) {
      char name[40];
      std::snprintf(name, sizeof name, "tavro-bench-%08x", static_cast<unsigned>(seed()));
      const std::filesystem::path p = std::filesystem::temp_directory_path(ec) / name;
      if (!ec && std::filesystem::create_directory(p, ec) && !ec) root_ = p;
    }
    if (!root_.empty()) std::filesystem::current_path(root_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  // Goes back to the working directory it started in and removes the folder.
  ~BenchFolder() {
    std::error_code ec;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ec);
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  bool ok() const { return !root_.empty(); }
  const std::filesystem::path& path() const { return root_; }

 private:
  std::filesystem::path previous_, root_;
};
