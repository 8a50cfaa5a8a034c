// The informational options --help and --version: the usage and version texts.
#include "shell/usage.h"

#include <cstdio>
#include <cstring>

#ifndef TAVRO_VERSION
#error "TAVRO_VERSION is set by the build"
#endif

namespace {

// Answers --help and --version with a finished text, printing nothing and ending nothing itself.
// InfoRequest walks the arguments in order, stops at the first of the two options and hands the
// text back, or null when neither is there. The usage is joined from a fixed part and a paragraph
// on the data folders that the caller can replace. Built texts live in static buffers, so a later
// call can overwrite an earlier result.
constexpr const char kUsage[] =
    "usage: tavro [-G<mode>] [-T<n>] [--speak]\n"
    "       tavro --help | --version\n"
    "Plays two card games: a poker game on a 5 x 5 grid of face-down cards with two\n"
    "wild cards, and a seven-column patience. Escape opens the options panel.\n"
    "\n"
    "  -G0        full screen (the default)\n"
    "  -G1        an 800 x 600 window\n"
    "  -G2        a 500 x 378 window showing the top-left of the frame\n"
    "  -G<other>  a borderless 808 x 626 window\n"
    "  -T<n>      a non-zero n shows the frame timers\n"
    "  --speak    says every card, move and result aloud, also where no screen\n"
    "             reader runs (where one runs, it reads them without this option)\n"
    "  --help     prints this text and exits\n"
    "  --version  prints the version and exits\n"
    "\n"
    "Keys:\n"
    "  Escape         opens the options panel; closes the panel or a picker\n"
    "  arrow keys     show and move the focus mark over the Tavro grid and DEAL,\n"
    "                 the Solitaire piles and the panel's and pickers' controls;\n"
    "                 at a high score left/right pick a letter, up/down change it\n"
    "  Enter, Space   do what a click on the marked card or control does (pick,\n"
    "                 drop, DEAL, turn the stock); Enter keeps the initials\n"
    "  + and -        choose how many face-up cards a Solitaire column pick takes\n"
    "  Backspace      puts picked Solitaire cards back\n"
    "  D              presses DEAL in Tavro\n"
    "  H              sends the marked Solitaire card home\n"
    "  R              says the last words again\n"
    "  S              reads the whole table\n"
    "  Alt+F4         ends the game\n"
    "\n";
constexpr const char kXdgFolders[] =
    "The game uses data/ in the working directory when there is one; otherwise it\n"
    "reads $XDG_DATA_HOME/tavro/data (by default ~/.local/share/tavro/data) over the\n"
    "installed content and writes only there. See tavro(6).\n";

// Static, so the returned pointers outlive the call and must not be freed. A name too long for the
// 128 bytes is cut and loses the closing line break.
char VersionText[128];
char UsageText[4096];

}  // namespace

const char* ProgramVersion() { return TAVRO_VERSION; }

const char* InfoRequest(int argc, char** argv, const char* name, const char* usage, const char* folders) {
  // With "--version --help" the version is returned, since the loop leaves at the first match.
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!a) continue;
    if (!std::strcmp(a, "--help")) {
      // A caller's own usage goes back as it is: folders is ignored and UsageText stays untouched.
      if (usage) return usage;
      // kUsage ends with an empty line, so the folders paragraph stands apart without a separator
      // here.
      std::snprintf(UsageText, sizeof UsageText, "%s%s", kUsage, folders ? folders : kXdgFolders);
      return UsageText;
    }
    if (!std::strcmp(a, "--version")) {
      std::snprintf(VersionText, sizeof VersionText, "%s %s\n", name ? name : "tavro", TAVRO_VERSION);
      return VersionText;
    }
  }
  return nullptr;
}
