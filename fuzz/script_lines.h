// Splits fuzz input into the lines the scripts' line reader returns.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Calls fn(line) for each line as ReadScriptLine gives it: at most 255 bytes, ending after a '\n'
// when one comes first, terminated; the rest of a longer line, up to its '\n', is skipped.
template <class Fn> void ForEachScriptLine(const uint8_t* data, size_t size, Fn fn) {
  char line[256];
  size_t pos = 0;
  while (pos < size) {
    size_t n = 0;
    bool ended = false;
    while (pos < size && n < sizeof line - 1) {
      const char c = static_cast<char>(data[pos++]);
      line[n++] = c;
      if (c == '\n') {
        ended = true;
        break;
      }
    }
    line[n] = '\0';
    while (!ended && pos < size) ended = data[pos++] == '\n';
    fn(line);
  }
}
