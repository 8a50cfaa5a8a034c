// tavro-pack: the registry of subcommands and the argument checks they share. Each subcommand lives in its own file and registers itself.
#pragma once
#include <string>

using CommandFn = int (*)(int argc, char** argv);  // argv[0] is the subcommand name; returns the exit code

struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, const char* summary, CommandFn fn);
};

// The exit code of every refusal: a bad argument, a truncated or malformed file, an unknown
// command or option.
constexpr int kBadInput = 1;

// Reads `text` as a whole decimal number from lo to hi into *out; false (out unchanged) for
// anything else: empty, letters or blanks around the digits, out of range.
bool ParseWhole(const char* text, long lo, long hi, long* out);
// Writes the one line of a bad argument to stderr, "tavro-pack COMMAND: bad WHAT 'VALUE':
// ALLOWED", and returns kBadInput.
int BadArgument(const char* command, const char* what, const char* value, const std::string& allowed);
