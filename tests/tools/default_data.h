// Test fixture: the default data folder built by tavro-mkdata in a temporary working directory.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_data.h"

// The path of the built tavro-mkdata.
std::string MkdataPath();

// Runs tavro-mkdata into data/ of the working directory; a failure fails the current test.
void MakeDefaultData();

// A TempDataTest whose data/ holds the whole default content, made by running tavro-mkdata.
class DefaultData : public TempDataTest {
 protected:
  void SetUp() override;
  // Every file below data/ whose extension is `ext` (lower case, with the dot), sorted.
  std::vector<std::filesystem::path> Files(const std::string& ext);
};
