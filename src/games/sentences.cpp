// What the game says: every sentence of the speech is built here, from the card names, the piles and the results.
#include "games/sentences.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "games/poker_hands.h"

namespace {

bool IsFaceDown(Card c) { return (c & CardFaceDown) != 0; }

}  // namespace

Sentence& Sentence::Add(const char* part) {
  if (!part) return *this;
  const size_t room = kCapacity - 1 - length;
  const size_t n = std::strlen(part) < room ? std::strlen(part) : room;
  std::memcpy(text + length, part, n);
  length += n;
  text[length] = '\0';
  return *this;
}

Sentence& Sentence::Format(const char* format, ...) {
  char part[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(part, sizeof part, format, ap);
  va_end(ap);
  return Add(part);
}

Sentence& Sentence::Number(int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", value);
  char out[24];
  size_t n = 0;
  const char* d = digits;
  if (*d == '-') out[n++] = *d++;
  const size_t count = std::strlen(d);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) out[n++] = ',';
    out[n++] = d[i];
  }
  out[n] = '\0';
  return Add(out);
}

Sentence& Sentence::CardName(Card card) {
  const Card id = card & ~CardFaceDown;
  if (id == 52 || id == 53) return Add("Wild card");
  if (id < 0 || id >= 52) return Add("a card");
  // "Queen of Hearts" as said in a sentence: the suit in small letters.
  char name[32];
  std::memcpy(name, CardNames[id], sizeof name);
  name[sizeof name - 1] = '\0';
  if (char* suit = std::strstr(name, " of ")) suit[4] = static_cast<char>(suit[4] - 'A' + 'a');
  return Add(name);
}

Sentence& Sentence::Comma() { return length ? Add(", ") : *this; }

Sentence& Sentence::Stop() {
  if (!length) return *this;
  const char last = text[length - 1];
  if (last == ' ' && length >= 2 && (text[length - 2] == '.' || text[length - 2] == '!')) return *this;
  return Add(last == '.' || last == '!' ? " " : ". ");
}

Sentence GridCardSentence(Card card, bool faceUp, bool picked, int cell) {
  Sentence s;
  if (faceUp) s.CardName(card).Add(", face up");
  else s.Add("Face down");
  s.Format(", row %d card %d", cell / 5 + 1, cell % 5 + 1);
  if (picked) s.Add(", picked");
  return s;
}

Sentence ColumnSentence(int column, const Card* cards, int count) {
  Sentence s;
  s.Format("Column %d", column + 1);
  if (count <= 0) return s.Add(", empty");
  int hidden = 0;
  while (hidden < count && IsFaceDown(cards[hidden])) ++hidden;
  const int faceUp = count - hidden;
  if (faceUp == 0) return s.Format(", %d hidden", hidden);
  s.Comma().CardName(cards[count - 1]);
  if (faceUp > 1) s.Format(", run of %d from ", faceUp).CardName(cards[hidden]);
  if (hidden > 0) s.Format(", %d hidden", hidden);
  return s;
}

Sentence StockSentence(int count, int wasteCount) {
  Sentence s;
  s.Add("Stock");
  if (count > 0) return s.Format(", %d card%s", count, count == 1 ? "" : "s");
  s.Add(", empty");
  if (wasteCount > 0) s.Add(", the waste turns back");
  return s;
}

Sentence WasteSentence(const Card* cards, int count) {
  Sentence s;
  s.Add("Waste");
  if (count <= 0) return s.Add(", empty");
  s.Comma().CardName(cards[count - 1]);
  return s.Format(", %d card%s", count, count == 1 ? "" : "s");
}

Sentence FoundationSentence(int foundation, const Card* cards, int count) {
  Sentence s;
  s.Format("Foundation %d", foundation + 1);
  if (count <= 0) return s.Add(", empty");
  return s.Comma().CardName(cards[count - 1]);
}

Sentence HandName(int handType) {
  Sentence s;
  if (handType <= 0 || handType >= kHandTypes) return s.Add("No hand");
  // "TWO PAIR" as said: its first letter a capital, the rest small.
  char name[32];
  std::memcpy(name, HandNames[handType], sizeof name);
  name[sizeof name - 1] = '\0';
  for (size_t i = 1; name[i]; ++i)
    if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
  return s.Add(name);
}

Sentence HandResultSentence(int handType, int pay, int bank) {
  Sentence s = HandName(handType);
  s.Add(", pays ").Number(pay).Add(". Bank ").Number(bank);
  return s;
}

Sentence HighScoreEntrySentence(int score, int place, const char* initials) {
  Sentence s;
  s.Add("High score ").Number(score).Format(", place %d of 10. Initials %c %c %c", place, initials[0], initials[1],
                                           initials[2]);
  return s.Add(": Left and Right choose a letter, Up and Down change it, Enter keeps them");
}

Sentence InitialsLetterSentence(int cursor, char letter) {
  Sentence s;
  return s.Format("Letter %d, %c", cursor + 1, letter);
}

Sentence InitialsKeptSentence(const char* initials) {
  Sentence s;
  return s.Format("Kept %c %c %c", initials[0], initials[1], initials[2]);
}
