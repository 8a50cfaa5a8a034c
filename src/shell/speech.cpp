// Speech: what the game says in a frame, gathered into one utterance for the platform's speech, and the last one kept.
#include "shell/speech.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/app.h"

namespace {

constexpr size_t kUtteranceBytes = 2000;
char pending[kUtteranceBytes + 1];
size_t pendingLength = 0;
char last[kUtteranceBytes + 1];

// Length of the UTF-8 sequence starting at s (1 to 4), or 0 when it is not one.
size_t Utf8Length(const unsigned char* s) {
  const unsigned char c = s[0];
  size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || (n == 2 && c < 0xC2) || (n == 4 && c > 0xF4)) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  if (n == 3 && ((c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] >= 0xA0))) return 0;  // overlong, surrogate
  if (n == 4 && ((c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] >= 0x90))) return 0;  // overlong, past U+10FFFF
  return n;
}

}  // namespace

void Say(const char* sentence) {
  if (!sentence || !*sentence) return;
  // The sentence as it will be said, cleaned; it goes in whole or is cut at its last blank.
  char clean[kUtteranceBytes + 1];
  size_t n = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(sentence);
  while (*s && n < kUtteranceBytes) {
    size_t len = Utf8Length(s);
    if (len == 0) {
      clean[n++] = '?';
      ++s;
      continue;
    }
    if (n + len > kUtteranceBytes) break;
    if (len == 1) {
      clean[n++] = *s < 32 ? ' ' : static_cast<char>(*s);
    } else {
      std::memcpy(clean + n, s, len);
      n += len;
    }
    s += len;
  }
  clean[n] = '\0';
  // Sentences of one frame are joined as sentences: a full stop unless the last one has its own.
  const char end = pendingLength ? pending[pendingLength - 1] : '.';
  const char* joint = !pendingLength ? "" : (end == '.' || end == '!' || end == '?' || end == ':') ? " " : ". ";
  const size_t gap = std::strlen(joint);
  size_t room = kUtteranceBytes - pendingLength;
  if (room <= gap) return;
  room -= gap;
  if (n > room || *s) {
    // Cut at the last blank that fits, so no word (or UTF-8 sequence) is split.
    size_t cut = n < room ? n : room;
    while (cut > 0 && clean[cut] != ' ') --cut;
    n = cut;
  }
  if (n == 0) return;
  std::memcpy(pending + pendingLength, joint, gap);
  pendingLength += gap;
  std::memcpy(pending + pendingLength, clean, n);
  pendingLength += n;
  pending[pendingLength] = '\0';
}

void SayFormat(const char* format, ...) {
  char text[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  Say(text);
}

void FlushSpeech() {
  if (pendingLength == 0) return;
  std::memcpy(last, pending, pendingLength + 1);
  pendingLength = 0;
  pending[0] = '\0';
  PlatformSpeak(last, SpeechAsked != 0);
}

void SayMessageBox(const char* caption, const char* text) {
  // The frame's own sentences wait aside while the box's words are gathered alone.
  char frame[kUtteranceBytes + 1];
  const size_t frameLength = pendingLength;
  std::memcpy(frame, pending, pendingLength + 1);
  pendingLength = 0;
  pending[0] = '\0';
  bool worded = false;
  for (const char* c = caption; c && *c && !worded; ++c) worded = std::isalnum(static_cast<unsigned char>(*c)) != 0;
  if (worded) Say(caption);
  Say(text);
  if (pendingLength) {
    std::memcpy(last, pending, pendingLength + 1);
    PlatformSpeakBox(last, SpeechAsked != 0);
  }
  std::memcpy(pending, frame, frameLength + 1);
  pendingLength = frameLength;
}

void SayAgain() { Say(last); }

const char* LastUtterance() { return last; }

void ResetSpeech() {
  pendingLength = 0;
  pending[0] = '\0';
  last[0] = '\0';
}
