// Fuzz target: the deck script reader on arbitrary lines.
#include <cstdlib>
#include <cstring>
#include "cards/cards.h"
#include "cards/deck_script.h"
#include "cards/face_layout.h"
#include "script_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetFaceLayout();
  int dataLines = 0;
  ForEachScriptLine(data, size, [&](const char* line) { ApplyDeckScriptLine(line, &dataLines); });
  for (auto& row : FaceLayout)
    for (auto& entry : row)
      if (std::memchr(entry, '\0', sizeof entry) == nullptr) std::abort();
  if (std::memchr(PipFolder, '\0', sizeof PipFolder) == nullptr) std::abort();
  if (std::memchr(CourtFolder, '\0', sizeof CourtFolder) == nullptr) std::abort();
  return 0;
}
