// Fuzz target: command-line rewriting and splitting on arbitrary text of any length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ParseCommandLineText(text.c_str());
  if (CommandLine.count < 1 || CommandLine.count > kArgEntries) __builtin_trap();
  for (int i = 1; i < CommandLine.count; ++i)
    if (std::char_traits<char>::length(CommandLine.args[i]) >= static_cast<size_t>(kArgSize)) __builtin_trap();
  return 0;
}
