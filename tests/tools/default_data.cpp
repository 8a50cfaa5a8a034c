// Test fixture: the default data folder built by tavro-mkdata in a temporary working directory.
#include "default_data.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace fs = std::filesystem;

std::string MkdataPath() { return std::string(TAVRO_BINARY_DIR) + "/tavro-mkdata"; }

// A failed assertion returns from this function only, so the caller's next statements still run.
void MakeDefaultData() { ASSERT_EQ(std::system((MkdataPath() + " --out data > /dev/null").c_str()), 0); }

void DefaultData::SetUp() {
  // Must come first, because the tool writes to a path relative to the working directory.
  TempDataTest::SetUp();
  MakeDefaultData();
}

std::vector<fs::path> DefaultData::Files(const std::string& ext) {
  std::vector<fs::path> out;
  for (auto& e : fs::recursive_directory_iterator("data")) {
    if (!e.is_regular_file()) continue;
    std::string x = e.path().extension().string();
    // Folding case lets ".TGC" match ".tgc"; the cast avoids passing tolower a negative value.
    for (auto& c : x) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (x == ext) out.push_back(e.path());
  }
  // Directory iteration order is unspecified.
  std::sort(out.begin(), out.end());
  return out;
}
