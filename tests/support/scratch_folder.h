// A temporary working directory holding a data folder, for tests that load content by name.
#pragma once
#include <filesystem>
#include <string>

// Creates a fresh folder under the system temp path, makes it the working directory and restores
// the previous working directory (removing the folder) on destruction.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // The folder's full path (the working directory while this object lives).
  const std::string& root() const { return root_; }
  // Writes text to a data path with backslashes ("data\\decks\\deck01\\deck.txt").
  void WriteText(const std::string& name, const std::string& text) const;
  // True when the data path exists on disk.
  bool Exists(const std::string& name) const;
  // The whole content of a data path ("" when missing).
  std::string Read(const std::string& name) const;

 private:
  std::string root_;
  std::filesystem::path previous_;
};
