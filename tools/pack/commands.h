// tavro-pack: the registry of subcommands. Each subcommand lives in its own file and registers itself.
#pragma once

using CommandFn = int (*)(int argc, char** argv);  // argv[0] is the subcommand name; returns the exit code

struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, const char* summary, CommandFn fn);
};
