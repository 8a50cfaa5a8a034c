// The whole program on the headless backend: start-up order, main loop, Escape, F4 wait and the exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "display/display.h"
#include "gfx/screen.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/game_table.h"
#include "shell/ticks.h"
#include "support/std_regex.h"
#include "support/temp_data.h"

namespace {

// Runs the program's entry point on scripted input and checks the order and number of its steps.
// The fixture fills Hooks with small lambdas that append words to g_log or raise a counter; each
// test adds its own and then calls Run inside EXPECT_EXIT. That runs in a child process, whose
// globals the test cannot read, so PrintAtExit, called beforehand, makes the soundShutdown hook
// write the record to stderr for the expected pattern to match.
std::string g_log;
int g_gameFrames, g_sceneFrames, g_overlays;

// Words are separated by one blank, and the expected patterns rely on that.
void Log(const char* s) { g_log += s; g_log += ' '; }

// The one game of the table, whose frame step is `frame`; the program starts with it.
void UseGameFrame(void (*frame)()) {
  static GameRecord game;
  static const GameRecord* const table[] = {&game};
  game = GameRecord{.mode = GameModeTavro, .runFrame = frame};
  RegisterGames(table, 1);
}

class MainLoop : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteTestFile("data/fonts/fontlook.bin", std::string(256, '\0'));  // the folder holds content
    g_log.clear();
    g_gameFrames = g_sceneFrames = g_overlays = 0;
    // Hooks is global, so the previous test's lambdas are dropped before the common ones are set.
    Hooks = AppHooks{};
    // Logs "screen?" when drawing does not go to the 800-wide frame buffer, which then breaks the
    // expected order. Other hooks use the same trick with a "?" or "bad" word.
    Hooks.openDisplay = [] { OpenFrameDisplay(); Log(Screen.blitTarget == Display.frameBuffer && Screen.width == 800 ? "openDisplay" : "screen?"); };
    Hooks.clearFrame = ClearFrame;
    Hooks.presentFrame = PresentFrame;
    Hooks.releaseDisplay = [] { ReleaseDisplay(); Log("releaseDisplay"); };
    // Closes the panel at once, so tests that do not care about it go on to normal frames. Its
    // PresentFrame counts towards frames=.
    Hooks.optionsOverlay = [] {
      ++g_overlays;
      OptionsOpen = 0;
      PresentFrame();
      return 0;
    };
  }
  // Runs the program with `script` and the game options; the child's exit prints g_log.
  void Run(const std::string& script, const char* option = nullptr) {
    WriteTestFile("session.txt", script);
    // Writable arrays, since argv holds plain char pointers. Without an option the third entry is
    // null and the count is 2.
    char a0[] = "tavro-headless";
    char a1[] = "session.txt";
    char a2[32] = {};
    if (option) std::snprintf(a2, sizeof a2, "%s", option);
    char* argv[] = {a0, a1, option ? a2 : nullptr, nullptr};
    TavroMain(option ? 3 : 2, argv);
  }
};

// The release hooks run in the exit; the last of them prints what the run recorded.
void PrintAtExit() {
  Hooks.soundShutdown = [] {
    Log("soundShutdown");
    std::fprintf(stderr, "LOG %s| frames=%d game=%d scene=%d overlays=%d ticks=%u live=%d\n", g_log.c_str(),
                 HeadlessFrameCount(), g_gameFrames, g_sceneFrames, g_overlays, TickCount(), LiveBlockCount());
  };
}

// Covers the full hook sequence, with clearPendingScore also checking the mode and the open panel.
// No frame hook is counted here, hence game=0 and scene=0.
TEST_F(MainLoop, StartUpOrderAndOrderlyExit) {
  Hooks.createCursors = [] { Log("createCursors"); };
  Hooks.soundInit = [] { Log("soundInit"); };
  Hooks.selectCursorZero = [] { Log("cursor0"); };
  Hooks.loadFontLookup = [] { Log("fontLookup"); };
  Hooks.ensureThemeFile = [] { Log("theme"); };
  Hooks.loadHighScores = [] { Log("scores"); };
  Hooks.nextCursorSet = [] { Log("cursorSet"); };
  // Accepts a multiple of 13 no larger than 54 * 13 = 702.
  Hooks.seedRandom = [](uint32_t s) { Log(s % 13 == 0 && s <= 54 * 13 ? "seed" : "badseed"); };
  Hooks.loadFonts = [] { Log("fonts"); };
  Hooks.loadDeck = [](int d) { Log(d == 1 ? "deck1" : "deck?"); };
  Hooks.setDefaultText = [] { Log("text"); };
  Hooks.loadEffects = [] { Log("effects"); };
  Hooks.loadLocation = [](int l) { Log(l == 1 ? "location1" : "location?"); AllocBlock(64); };
  Hooks.loadMenuImages = [] { Log("menu"); };
  Hooks.clearPendingScore = [] { Log(GameMode == 2 && OptionsOpen == 1 ? "pending" : "pending?"); };
  Hooks.releaseDeck = [] { Log("releaseDeck"); };
  Hooks.freeMenuImages = [] { Log("freeMenu"); };
  Hooks.freeLocation = [] { Log("freeLocation"); };
  PrintAtExit();
  EXPECT_EXIT(Run("@frame 6 close\n", "-G1"), ::testing::ExitedWithCode(1),
              ContainsStdRegex("LOG createCursors soundInit cursor0 fontLookup theme scores cursorSet seed openDisplay cursor0 "
              "fonts deck1 text effects location1 menu pending releaseDeck freeMenu freeLocation soundShutdown "
              "\\| frames=[67] game=0 scene=0 overlays=1 ticks=[0-9]+ live=1\n"));
}

TEST_F(MainLoop, EscapeOpensThePanelOnTheNextFrame) {
  UseGameFrame([] {
    ++g_gameFrames;
    if (OptionsOpen) Log(("open@" + std::to_string(g_gameFrames)).c_str());
  });
  PrintAtExit();
  // Escape goes down after frame 10 was presented; the pump of that pass sees it.
  EXPECT_EXIT(Run("@frame 10 key 27 down\n@frame 13 key 27 up\n@frame 20 close\n"), ::testing::ExitedWithCode(1),
              ContainsStdRegex("LOG openDisplay open@1 open@11 soundShutdown \\| frames=2[01] game=2[01] scene=0 overlays=2 "));
}

TEST_F(MainLoop, LeaveAfterOneMoreFrameWithoutGameStep) {
  UseGameFrame([] { ++g_gameFrames; });
  Hooks.updateScene = [](int draw) { g_sceneFrames += draw; };
  Hooks.optionsOverlay = [] {  // the panel's "leave" closes it with GameMode 255
    ++g_overlays;
    PresentFrame();
    GameMode = 255;
    OptionsOpen = 0;
    return 1;
  };
  PrintAtExit();
  EXPECT_EXIT(Run("@frame 1000 close\n"), ::testing::ExitedWithCode(1),
              "frames=2 game=1 scene=2 overlays=1 ");
}

// The close arrives while key 115 is held. Frames stop at 4 but the ticks reach 5000 or more, so
// the exit waited for the release without presenting anything further.
TEST_F(MainLoop, CloseWaitsForF4Release) {
  PrintAtExit();
  EXPECT_EXIT(Run("@frame 3 key 115 down\n@frame 4 close\n@time 5000 key 115 up\n"), ::testing::ExitedWithCode(1),
              ContainsStdRegex("frames=4 .* ticks=(5[0-9]{3}) "));
}

// A data folder without the game's content is reported in plain words before the window or
// anything else is made.
TEST_F(MainLoop, AFolderWithoutContentIsNamedBeforeAnythingLoads) {
  // Removes the file that SetUp wrote; the unrelated deck file keeps a data folder in place that
  // still does not count as content.
  std::filesystem::remove_all("data/fonts");
  WriteTestFile("data/decks/x.txt", "unrelated");
  Hooks.createCursors = [] { Log("createCursors"); };  // the window
  Hooks.soundInit = [] { Log("soundInit"); };
  Hooks.loadFontLookup = [] { Log("fontLookup"); };
  Hooks.ensureThemeFile = [] { Log("theme"); };
  Hooks.loadFonts = [] { Log("fonts"); };
  PrintAtExit();
  // LOG directly followed by soundShutdown proves that none of the hooks set above ran.
  EXPECT_EXIT(Run("@frame 5 close\n"), ::testing::ExitedWithCode(1),
              ContainsStdRegex("^The game's content \\(its data folder\\) was not found\\. Looked in: [^\n,]*data\\. "
                               "(Run the set-up|Unpack the whole zip)[^\n]*\nLOG soundShutdown \\| frames=0 "));
}

// An error in the middle of loading still goes through the release hooks. The message comes first
// because the log is printed only during the exit, and frames=0 shows that the main loop never
// started.
TEST_F(MainLoop, FatalErrorShowsTextAndExits) {
  Hooks.loadDeck = [](int) { FatalError("Deck Script Missing"); };
  Hooks.releaseDeck = [] { Log("releaseDeck"); };
  PrintAtExit();
  EXPECT_EXIT(Run("@frame 5 close\n"), ::testing::ExitedWithCode(1),
              "^Deck Script Missing\nLOG openDisplay releaseDeck soundShutdown .*frames=0 ");
}

// Minimised, a frame is neither drawn nor presented, while the game's step, the scene's update,
// the streams and the sound run on the same clock as before.
TEST_F(MainLoop, AMinimisedWindowDrawsAndPresentsNothingAndTimeGoesOn) {
  static int draws, sounds;
  draws = sounds = 0;
  Hooks.drawBackdrop = [] { Screen.blitTarget[0] = static_cast<uint16_t>(++draws); };  // every drawn frame differs
  Hooks.skipPresent = SkipPresent;
  UseGameFrame([] { ++g_gameFrames; });
  Hooks.updateScene = [](int draw) { g_sceneFrames += draw; };
  Hooks.soundUpdate = [] { ++sounds; };
  Hooks.soundShutdown = [] {
    std::fprintf(stderr, "LOG frames=%d shown=%d game=%d scene=%d draws=%d sounds=%d ticks=%u\n", HeadlessFrameCount(),
                 HeadlessShownFrameCount(), g_gameFrames, g_sceneFrames, draws, sounds, TickCount());
  };
  // Minimised after frame 10 for 20 frames: of 40 passes 20 are drawn and presented (and the
  // full-screen surface's black fill at its opening is shown); every pass is paced (39 spacings
  // of 16 ms); the close ends the last pass in its pump, before the sound.
  EXPECT_EXIT(Run("@frame 10 window minimised\n@frame 30 window restored\n@frame 40 close\n"),
              ::testing::ExitedWithCode(1),
              ContainsStdRegex("LOG frames=40 shown=21 game=40 scene=20 draws=20 sounds=39 ticks=624\n"));
}

}  // namespace
