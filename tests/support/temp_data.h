// Test fixture: a fresh temporary working directory with an empty data/ folder, entered for the test.
#pragma once
#include <gtest/gtest.h>

#include <string>

// Makes a symbolic link at `link` (relative to the working directory) that leads to `target`
// (relative to the link's folder, or absolute). False where the system makes none: Windows
// without the right to make links, and Wine, which does not make them.
bool MakeSymlink(const std::string& target, const std::string& link);

// Sets (value non-null) or removes an environment variable of this process and its children.
void SetEnv(const char* name, const char* value);

// Makes a new directory under the system temp folder, creates data/ in it and changes into it,
// with no user folder nor installed content; TearDown changes back, lets the roots be found
// again and removes the directory with everything in it.
class TempDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `bytes` to `relPath` (slashes, relative to the temp directory), creating folders.
  void WriteTestFile(const std::string& relPath, const std::string& bytes);
  // Reads `relPath` back; empty when missing.
  std::string ReadTestFile(const std::string& relPath);
  // The absolute path of the temporary working directory.
  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  std::string previous_;
  bool borrowed_ = false;  // a death-test child working in its parent's directory
};
