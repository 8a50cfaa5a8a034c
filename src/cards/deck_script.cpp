// The deck script reader: comment rule, quoted values and where each data line goes.
#include "cards/deck_script.h"
#include <cstring>
#include "cards/cards.h"
#include "shell/data_files.h"

// Turns a deck's text script into the folder names and face layout that piece drawing uses.
// ReadDeckScript hands each line to ApplyDeckScriptLine, where the running count of data lines
// alone picks the destination, so an extra or missing data line shifts every value after it.
// Entries the script does not reach keep what they held.
char PipFolder[256] = "";
char CourtFolder[256] = "";

int IsDeckScriptComment(const char* line) {
  // The signed cast makes bytes of 128 and above negative, so they pass the < 32 test, as does the
  // terminator of an empty line.
  const signed char first = static_cast<signed char>(line[0]);
  return first == ';' || first == '/' || first < 32;
}

void DeckScriptValue(const char* line, char* out, int capacity) {
  int n = 0;
  const char* p = std::strchr(line, '"');
  if (p) {
    for (++p; *p && *p != '"' && *p != '\r' && *p != '\n' && n < capacity - 1; ++p) out[n++] = *p;
  }
  out[n] = '\0';
}

void ApplyDeckScriptLine(const char* line, int* dataLines) {
  if (IsDeckScriptComment(line)) return;
  const int k = ++*dataLines;
  if (k == 1) {
    DeckScriptValue(line, PipFolder, sizeof PipFolder);
  } else if (k == 2) {
    DeckScriptValue(line, CourtFolder, sizeof CourtFolder);
  } else if (k - 3 < kLayoutEntries) {
    const int e = k - 3;
    DeckScriptValue(line, FaceLayout[e / 5][e % 5], 32);
  }
}

int ReadDeckScript(const char* path) {
  DataFile* file = OpenDataFile(path, "rb");
  if (!file) return 0;
  char line[256];
  int dataLines = 0;
  while (ReadScriptLine(line, sizeof line, file)) ApplyDeckScriptLine(line, &dataLines);
  CloseDataFile(file);
  return dataLines;
}
