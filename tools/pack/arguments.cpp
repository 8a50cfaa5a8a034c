// tavro-pack: reading numbers from the command line and the one-line refusal of a bad argument.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "commands.h"

bool ParseWhole(const char* text, long lo, long hi, long* out) {
  if (!text || !*text || (*text != '-' && (*text < '0' || *text > '9'))) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

int BadArgument(const char* command, const char* what, const char* value, const std::string& allowed) {
  std::fprintf(stderr, "tavro-pack %s: bad %s '%s': %s\n", command, what, value, allowed.c_str());
  return kBadInput;
}
