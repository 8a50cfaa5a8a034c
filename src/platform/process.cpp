// Backend-independent process services: the command line text.
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {
// Joins the program's arguments into one string; the pointer handed out holds only until the next
// set.
std::string g_commandLine;
}

void PlatformSetCommandLine(int argc, char** argv) {
  g_commandLine.clear();
  for (int i = 0; i < argc; ++i) {
    const char* a = argv[i] ? argv[i] : "";
    if (i > 0) g_commandLine += ' ';
    // Only the program's path gets quotes: `/my games/x` with `-w` gives `"/my games/x" -w`.
    if (i == 0 && std::strchr(a, ' ')) {
      g_commandLine += '"';
      g_commandLine += a;
      g_commandLine += '"';
    } else {
      g_commandLine += a;
    }
  }
}

const char* PlatformCommandLine() { return g_commandLine.c_str(); }
