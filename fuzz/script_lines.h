// Splits fuzz input into the lines a 256-byte line reader would return.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Calls fn(line) for each line: at most 255 bytes, ending after a '\n' when one comes first,
// terminated like the data-file line reader's buffer.
template <class Fn> void ForEachScriptLine(const uint8_t* data, size_t size, Fn fn) {
  char line[256];
  size_t pos = 0;
  while (pos < size) {
    size_t n = 0;
    while (pos < size && n < sizeof line - 1) {
      const char c = static_cast<char>(data[pos++]);
      line[n++] = c;
      if (c == '\n') break;
    }
    line[n] = '\0';
    fn(line);
  }
}
