// tavro-pack: content tools for people who make decks and locations; dispatches to subcommands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "shell/usage.h"

namespace {
// Collects the subcommands that registrar objects announce before main starts, then runs the one
// whose name equals the first argument and returns its exit code. Help, version and refusals are
// handled here, and the lists shown to the user are sorted by name.
struct Command { const char* name; const char* usage; const char* summary; CommandFn fn; };
std::vector<Command>& Registry() {
  // Built on the first call, not as a global: registrars in other files run in no fixed order and
  // may need the list before this file's globals exist.
  static std::vector<Command> r;
  return r;
}
std::vector<Command> Sorted() {
  auto cmds = Registry();
  std::sort(cmds.begin(), cmds.end(), [](auto& a, auto& b) { return std::strcmp(a.name, b.name) < 0; });
  return cmds;
}
std::string Names() {
  std::string names;
  for (auto& c : Sorted()) names += (names.empty() ? "" : ", ") + std::string(c.name);
  return names;
}
void PrintHelp() {
  std::printf("usage: tavro-pack COMMAND [ARGS...]\n       tavro-pack --help | --version\n\nCommands:\n");
  for (auto& c : Sorted()) std::printf("  %-10s %s\n  %-10s   %s\n", c.name, c.usage, "", c.summary);
  std::printf("\nExit status: 0 on success; %d on bad input (a bad argument, a truncated or malformed file,\n"
              "an unknown command or option), with a one-line reason on stderr.\n", kBadInput);
}
}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, const char* summary, CommandFn fn) {
  Registry().push_back({name, usage, summary, fn});
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "tavro-pack: no command given; the commands are %s (tavro-pack --help tells more)\n",
                 Names().c_str());
    return kBadInput;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    PrintHelp();
    return 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("tavro-pack %s\n", ProgramVersion());
    return 0;
  }
  // Shifts the arguments by one: "tavro-pack tgc a.tga" reaches Tgc with argc 2 and argv[0] "tgc".
  for (auto& c : Registry())
    if (!std::strcmp(c.name, argv[1])) return c.fn(argc - 1, argv + 1);
  std::fprintf(stderr, "tavro-pack: unknown command '%s'; the commands are %s (tavro-pack --help tells more)\n",
               argv[1], Names().c_str());
  return kBadInput;
}
