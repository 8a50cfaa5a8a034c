// Fuzz target: the headless session script parser and data-name resolution on arbitrary text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  HeadlessParseScript(text, &error);
  // The same bytes as a file name: never resolves outside data/.
  char out[512];
  std::string name = text.substr(0, text.find('\0'));
  if (PlatformResolvePath(name.c_str(), true, out, sizeof out)) {
    std::string p(out);
    if (p.compare(0, 4, "data") != 0 && p.compare(0, 4, "DATA") != 0 && p.size() >= 4) {
      bool ok = true;
      for (int i = 0; i < 4; ++i) ok = ok && (p[i] | 0x20) == "data"[i];
      if (!ok) __builtin_trap();
    }
    if (p.find("..") != std::string::npos && (p.find("/../") != std::string::npos || p.ends_with("/.."))) __builtin_trap();
  }
  return 0;
}
