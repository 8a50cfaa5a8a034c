// tavro-pack: content tools for people who make decks and locations; dispatches to subcommands.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "commands.h"

namespace {
// Collects the subcommands that static registrars add before main runs, then runs the one named by
// argv[1] and returns its exit code.
struct Command { const char* name; const char* usage; const char* summary; CommandFn fn; };
std::vector<Command>& Registry() {
  // A local static is built on first use, so registrars in different files may run in any order.
  static std::vector<Command> r;
  return r;
}
void PrintHelp() {
  // auto makes a copy, so sorting for display leaves the registry's own order alone.
  auto cmds = Registry();
  std::sort(cmds.begin(), cmds.end(), [](auto& a, auto& b) { return std::strcmp(a.name, b.name) < 0; });
  std::printf("usage: tavro-pack COMMAND [ARGS...]\n\nCommands:\n");
  for (auto& c : cmds) std::printf("  %-10s %s\n  %-10s   %s\n", c.name, c.usage, "", c.summary);
}
}  // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, const char* summary, CommandFn fn) {
  Registry().push_back({name, usage, summary, fn});
}

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") || !std::strcmp(argv[1], "help")) {
    PrintHelp();
    // Help that was asked for exits with 0, a bare call with 2.
    return argc < 2 ? 2 : 0;
  }
  for (auto& c : Registry())
    if (!std::strcmp(c.name, argv[1])) return c.fn(argc - 1, argv + 1);
  std::fprintf(stderr, "tavro-pack: unknown command '%s' (see tavro-pack --help)\n", argv[1]);
  return 2;
}
