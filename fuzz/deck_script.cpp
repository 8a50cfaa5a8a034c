// Fuzz target: the deck script reader on arbitrary lines, read from a file through the scripts' line
// reader and, as a model, split in memory: both must leave the same folders and layout.
#include <cstdlib>
#include <cstring>
#include <string>
#include "cards/cards.h"
#include "cards/deck_script.h"
#include "cards/face_layout.h"
#include "fuzz_support.h"
#include "script_lines.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string deck =
      "; Deck 1: piece folders, then five pieces per card\n\"data\\decks\\deck01\\pips\"\n"
      "\"data\\decks\\deck01\\court\"\n; Ace of Spades\n\"iA_spade\"\n\" \"\n\"ace_spade\"\n\" \"\n\"iA_spade_r\"\n";
  const std::string odd = "/ c\n\t\"tab\"\n \"space\n\"open\r\n\x80\"high\"\n\"a\"\"b\"\n";
  const std::string longLines = ";" + std::string(300, 'c') + " \"tail\"\n\"p\"" + std::string(255, ' ') + "\n\"c\"\n";
  fuzzsupport::MaybeWriteSeeds(
      {Bytes(deck.begin(), deck.end()), Bytes(odd.begin(), odd.end()), Bytes(longLines.begin(), longLines.end())});
  fuzzsupport::EnterTempData();
  return 0;
}

namespace {
// The layout and both folders as one block of bytes, after each is reset.
std::string Snapshot() {
  std::string s(reinterpret_cast<const char*>(FaceLayout), sizeof FaceLayout);
  s.append(PipFolder, sizeof PipFolder);
  s.append(CourtFolder, sizeof CourtFolder);
  return s;
}
void Reset() {
  ResetFaceLayout();
  std::memset(PipFolder, 0, sizeof PipFolder);
  std::memset(CourtFolder, 0, sizeof CourtFolder);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reset();
  fuzzsupport::WriteFile("data/deck.txt", data, size);
  const int readLines = ReadDeckScript("data\\deck.txt");
  const std::string read = Snapshot();
  Reset();
  int dataLines = 0;
  ForEachScriptLine(data, size, [&](const char* line) { ApplyDeckScriptLine(line, &dataLines); });
  if (dataLines != readLines || Snapshot() != read) std::abort();
  for (auto& row : FaceLayout)
    for (auto& entry : row)
      if (std::memchr(entry, '\0', sizeof entry) == nullptr) std::abort();
  if (std::memchr(PipFolder, '\0', sizeof PipFolder) == nullptr) std::abort();
  if (std::memchr(CourtFolder, '\0', sizeof CourtFolder) == nullptr) std::abort();
  return 0;
}
