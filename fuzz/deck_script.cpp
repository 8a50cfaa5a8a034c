// Fuzz target: the deck script reader on arbitrary lines.
#include <cstdlib>
#include <cstring>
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
  fuzzsupport::MaybeWriteSeeds({Bytes(deck.begin(), deck.end()), Bytes(odd.begin(), odd.end())});
  return 0;
}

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
