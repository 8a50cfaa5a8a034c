// Command-line rewriting, splitting and option reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/app.h"
#include "shell/usage.h"

namespace {

// One row of the table below: a raw command line and the state expected once ParseCommandLineText
// has read it. The count includes the program's own entry, so a line without arguments gives 1.
struct Case {
  const char* name;
  std::string text;
  int count;            // CommandLine.count
  const char* first;    // entry 1, or null
  int windowMode;
  int timerDisplay;
};

TEST(CommandLine, RewritesSplitsAndReadsOptions) {
  // The program and the 19 options -a to -s fill all 20 entries, so -G2 is the 21st and is
  // dropped. That is why its row expects window mode 0.
  const std::string many = "prog -a -b -c -d -e -f -g -h -i -j -k -l -m -n -o -p -q -r -s -G2";
  // In the -P row the x turns into a blank, so "-G1x-P" splits into "-G1" and "-P", which makes 3
  // entries with the program.
  const Case cases[] = {
      {"quoted path with a blank", "\"C:\\My Games\\tavro.exe\" -G1", 2, "-G1", 1, 0},
      {"no arguments", "tavro", 1, nullptr, 0, 0},
      {"-G alone", "tavro -G", 2, "-G", 0, 0},
      {"-T5", "tavro -T5", 2, "-T5", 0, 5},
      {"slash option ignored", "tavro /G1", 2, "/G1", 0, 0},
      {"both options", "tavro -T3 -G2", 3, "-T3", 2, 3},
      {"blank inside an argument joins it", "tavro -G1 x", 2, "-G1+x", 1, 0},
      {"hash becomes a blank", "tavro#-G1", 2, "-G1", 1, 0},
      {"quote becomes a blank", "tavro \"-G2\"", 2, "-G2", 2, 0},
      {"-P blanks the char before", "tavro -G1x-P", 3, "-G1", 1, 0},
      {"unreadable number", "tavro -Gx", 2, "-Gx", 0, 0},
      {"more than 19 arguments", many, 20, "-a", 0, 0},
      {"tab splits", "tavro\t-G1", 2, "-G1", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are globals shared by the rows. Without the reset, the 5 read from "-T5" could still be
    // there when the next row expects 0.
    WindowMode = 0;
    TimerDisplay = 0;
    ParseCommandLineText(c.text.c_str());
    EXPECT_EQ(CommandLine.count, c.count);
    // A null first means that the row has no entry 1 to compare.
    if (c.first) {
      EXPECT_STREQ(CommandLine.args[1], c.first);
    }
    EXPECT_EQ(WindowMode, c.windowMode);
    EXPECT_EQ(TimerDisplay, c.timerDisplay);
  }
}

TEST(CommandLine, SpeakAsksForSpeechAndChangesNothingElse) {
  const struct {
    const char* text;
    int speak, windowMode;
  } cases[] = {
      {"tavro --speak", 1, 0},       {"tavro -G1 --speak -T2", 1, 1}, {"tavro -G1", 0, 1},
      {"tavro --speaking", 0, 0},    {"tavro -speak", 0, 0},          {"tavro \"--speak\"", 1, 0},
      {"tavro --speak x", 0, 0},  // a blank and a word join the argument: "--speak+x"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WindowMode = 0;
    // Starts from the opposite of the expected value, so the parser has to write the flag both
    // ways: a line without --speak must clear it, not just leave it alone.
    SpeechAsked = 1 - c.speak;
    ParseCommandLineText(c.text);
    EXPECT_EQ(SpeechAsked, c.speak);
    EXPECT_EQ(WindowMode, c.windowMode);
  }
}

TEST(CommandLine, ProgramPathWithBlankFromArgv) {
  char a0[] = "/opt/my games/tavro";
  char a1[] = "-G1";
  char a2[] = "-T2";
  char* argv[] = {a0, a1, a2};
  // Stores the arguments as one line, with quotes around the path because it holds a blank.
  // ParseCommandLine takes no text and works from this line, and a count of 3 shows that the path
  // stayed in one piece.
  PlatformSetCommandLine(3, argv);
  EXPECT_STREQ(PlatformCommandLine(), "\"/opt/my games/tavro\" -G1 -T2");
  WindowMode = 0;
  TimerDisplay = 0;
  ParseCommandLine();
  EXPECT_EQ(CommandLine.count, 3);
  EXPECT_EQ(WindowMode, 1);
  EXPECT_EQ(TimerDisplay, 2);
}

TEST(CommandLine, OverLongInputIsCut) {
  // A 300-character argument is cut to 255; a 2000-character line is cut to 511.
  std::string longArg = "tavro -G1" + std::string(300, 'x');
  // The argument has 303 characters before the cut. Its mode is still 1, since the digit stands
  // ahead of the x's.
  ParseCommandLineText(longArg.c_str());
  EXPECT_EQ(std::string(CommandLine.args[1]).size(), 255u);
  EXPECT_EQ(WindowMode, 1);

  std::string line = "tavro";
  while (line.size() < 2000) line += " -T7";
  // The line is 2001 characters long, and 126 whole " -T7" options survive the cut to 511, still
  // far more than the 19 that fit after the program.
  ParseCommandLineText(line.c_str());
  EXPECT_EQ(std::string(CommandLine.buffer).size(), 511u);
  EXPECT_EQ(CommandLine.count, 20);
  EXPECT_EQ(TimerDisplay, 7);
}

// --help and --version anywhere after the program path are answered before the game starts;
// the game's own options, near misses and the program path itself are not.
TEST(CommandLine, HelpAndVersionRequests) {
  const std::string version = std::string("tavro ") + ProgramVersion() + "\n";
  struct InfoCase {
    std::vector<const char*> argv;
    const char* expected;  // "usage", "version" or null
  };
  // The first request in the line wins, a null entry is passed over, and only exact lower-case
  // spellings after entry 0 count.
  const InfoCase cases[] = {
      {{"tavro", "--help"}, "usage"},
      {{"tavro", "--version"}, "version"},
      {{"tavro", "-G1", "--help"}, "usage"},
      {{"tavro", "--version", "--help"}, "version"},
      {{"tavro", nullptr, "--help"}, "usage"},
      {{"tavro"}, nullptr},
      {{"tavro", "-G1", "-T2"}, nullptr},
      {{"tavro", "--helpx"}, nullptr},
      {{"tavro", "-help"}, nullptr},
      {{"tavro", "--Version"}, nullptr},
      {{"--help"}, nullptr},
  };
  for (const InfoCase& c : cases) {
    std::vector<char*> argv;
    // The cast only fits the char** parameter; these are string literals, so InfoRequest must not
    // write through them.
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    const char* got = InfoRequest(static_cast<int>(argv.size()), argv.data());
    // Entry 1 may be absent or null, and a std::string cannot be built from null.
    SCOPED_TRACE(std::string(c.argv.size() > 1 && c.argv[1] ? c.argv[1] : "(none)"));
    if (!c.expected) {
      EXPECT_EQ(got, nullptr);
    } else if (std::string(c.expected) == "version") {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got, version);
    } else {
      ASSERT_NE(got, nullptr);
      // Searching backwards from position 0 can only match at the start, so this checks the first
      // usage line and leaves the rest of the text free.
      EXPECT_EQ(std::string(got).rfind("usage: tavro [-G<mode>] [-T<n>] [--speak]\n", 0), 0u) << got;
    }
  }
  // The other checks build their text from ProgramVersion(), so this is the line to change along
  // with the version number.
  EXPECT_STREQ(ProgramVersion(), "1.0.0");
}

// A program other than the game answers with its own name and usage.
TEST(CommandLine, AnotherProgramAnswersWithItsOwnTexts) {
  char program[] = "tool", help[] = "--help", version[] = "--version";
  char* asksHelp[] = {program, help};
  char* asksVersion[] = {program, version};
  EXPECT_STREQ(InfoRequest(2, asksHelp, "tool", "usage: tool X\n"), "usage: tool X\n");
  EXPECT_EQ(std::string(InfoRequest(2, asksVersion, "tool", "usage: tool X\n")), std::string("tool ") + ProgramVersion() + "\n");
  // Without a name and usage the answer falls back to tavro, although entry 0 is "tool": the name
  // comes from the parameter, not from argv.
  EXPECT_EQ(std::string(InfoRequest(2, asksVersion)), std::string("tavro ") + ProgramVersion() + "\n");
}

}  // namespace
