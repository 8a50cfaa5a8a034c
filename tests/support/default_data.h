// Test fixture: the default data folder made by tavro-mkdata, built once and copied into each test's data/.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_data.h"

// The path of the built tavro-mkdata.
std::string MkdataPath();

// A folder holding the whole default content, made once: the one the test run's fixture built
// (named by TAVRO_DEFAULT_DATA) when it is there, else one this process builds with tavro-mkdata
// at its first call and removes at its exit. On Windows, where tavro-mkdata does not run, the
// source folder's data/ (made by the Linux build, as it ships). Empty when it cannot be made.
const std::string& DefaultDataFolder();

// Copies the whole default content into data/ of the working directory; a failure fails the
// current test.
void MakeDefaultData();

// A TempDataTest whose data/ holds the whole default content.
class DefaultData : public TempDataTest {
 protected:
  void SetUp() override;
  // Every file below data/ whose extension is `ext` (lower case, with the dot), sorted.
  std::vector<std::filesystem::path> Files(const std::string& ext);
};
