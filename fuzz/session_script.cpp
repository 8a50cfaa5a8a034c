// Fuzz target: the headless session script parser and data-name resolution on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {
std::string tempFolder = (std::filesystem::temp_directory_path() / "tavro-fuzz-XXXXXX").string();
void RemoveTempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(tempFolder, ec);
}

// An installed game's user folder (made once under the temporary folder, removed at exit), used
// when the working directory holds no data/.
const std::string& UserRoot() {
  static const std::string root = [] {
    std::string r = mkdtemp(tempFolder.data()) ? tempFolder + "/data" : std::string();
    if (!r.empty()) {
      std::filesystem::create_directories(r);
      std::atexit(RemoveTempFolder);
    }
    PlatformSetDataRoots(r.c_str(), "");
    return r;
  }();
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  HeadlessParseScript(text, &error);
  // The same bytes as a file name: never resolves outside data/ (or the user's folder).
  char out[4096];
  std::string name = text.substr(0, text.find('\0'));
  const std::string& user = UserRoot();
  if (PlatformResolvePath(name.c_str(), true, out, sizeof out)) {
    std::string p(out);
    if (!user.empty() && (p == user || p.compare(0, user.size() + 1, user + "/") == 0)) p = "data" + p.substr(user.size());
    if (p.compare(0, 4, "data") != 0 && p.compare(0, 4, "DATA") != 0 && p.size() >= 4) {
      bool ok = true;
      for (int i = 0; i < 4; ++i) ok = ok && (p[i] | 0x20) == "data"[i];
      if (!ok) __builtin_trap();
    }
    if (p.find("..") != std::string::npos && (p.find("/../") != std::string::npos || p.ends_with("/.."))) __builtin_trap();
  }
  return 0;
}
