// Shared fuzz harness: a private working folder with data/, file writing, and the seed-writing mode.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "shell/blocks.h"
// The fixture writers of the test suite make the seeds.
#include "../tests/support/image_fixtures.cpp"

namespace fuzzsupport {

inline std::vector<uint16_t> FuzzFrame(64 * 48);

inline std::string TempFolder;

inline void RemoveTempFolder() {
  std::error_code ec;
  std::filesystem::current_path(std::filesystem::temp_directory_path(ec), ec);
  if (!TempFolder.empty()) std::filesystem::remove_all(TempFolder, ec);
}

// Enters a fresh temporary folder with data/ (removed again at exit) and points the Screen at a
// 64 x 48 frame.
inline void EnterTempData() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavro-fuzz-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) std::abort();
  if (TempFolder.empty()) std::atexit(RemoveTempFolder);
  TempFolder = buf.data();
  std::filesystem::create_directories(std::filesystem::path(buf.data()) / "data");
  std::filesystem::current_path(buf.data());
  Screen = {FuzzFrame.data(), FuzzFrame.data(), 64, 48};
}

inline void WriteFile(const char* relPath, const uint8_t* data, size_t size) {
  std::ofstream out(relPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline void RemoveFile(const char* relPath) {
  std::error_code ec;
  std::filesystem::remove(relPath, ec);
}

// With TAVRO_FUZZ_SEEDS=<folder> set, writes each seed there as seed_N and exits.
inline void MaybeWriteSeeds(const std::vector<Bytes>& seeds) {
  const char* dir = std::getenv("TAVRO_FUZZ_SEEDS");
  if (!dir) return;
  std::filesystem::create_directories(dir);
  for (size_t i = 0; i < seeds.size(); i++) {
    std::string path = std::string(dir) + "/seed_" + std::to_string(i);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seeds[i].data()), std::streamsize(seeds[i].size()));
  }
  std::exit(0);
}

inline Bytes Prefixed(uint8_t first, const Bytes& rest) {
  Bytes b{first};
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

}  // namespace fuzzsupport
