// The whole program with the real overlay: the first panel, Escape, the game switch and Exit, frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/wiring.h"
#include "frontend/options.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "support/game_fixture.h"

namespace {

// One letter per present: t / s the overlay over the Tavro / Solitaire panel, m the track
// chooser, . a Tavro frame without the overlay, , a Solitaire one, x a frame after Exit.
std::string g_frames;
void (*g_drawCursor)();
void (*g_soundShutdown)();

char FrameLetter() {
  if (OptionsOpen == 0) return GameMode == 255 ? 'x' : GameMode == 0 ? ',' : '.';
  if (PanelCallback == TavroPanel) return 't';
  if (PanelCallback == SolitairePanel) return 's';
  if (PanelCallback == ChooseMusicTrack) return 'm';
  return '?';
}

class Program : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteGameData();
  }
  // Runs the program on `script`; the exit prints "FRAMES <letters>".
  [[noreturn]] void Run(const std::string& script) {
    WriteTestFile("session.txt", script);
    HeadlessReset();  // no window, clock or script left over from a test before this one
    QuitRequest = 0;
    InstallAppHooks();
    g_frames.clear();
    g_drawCursor = Hooks.drawCursor;
    g_soundShutdown = Hooks.soundShutdown;
    Hooks.drawCursor = [] {
      g_frames += FrameLetter();
      if (g_drawCursor) g_drawCursor();
    };
    Hooks.soundShutdown = [] {
      std::fprintf(stderr, "FRAMES %s\n", g_frames.c_str());
      if (g_soundShutdown) g_soundShutdown();
    };
    char a0[] = "tavro-headless", a1[] = "session.txt", a2[] = "-G1";
    char* argv[] = {a0, a1, a2, nullptr};
    TavroMain(3, argv);
    std::_Exit(3);
  }
};

// Panel corner for the fixture's 500 x 420 background: (150, 90).
constexpr int kOriginX = 150, kOriginY = 90;

TEST_F(Program, StartsWithTheTavroPanelAndEscapeClosesAndReopensIt) {
  EXPECT_EXIT(Run("@frame 3 key 27 down\n@frame 4 key 27 up\n@frame 10 key 27 down\n@frame 11 key 27 up\n"
                  "@frame 14 close\n"),
              ::testing::ExitedWithCode(1), "FRAMES ttt\\.\\.\\.\\.\\.\\.\\.ttt");
}

TEST_F(Program, RightClickClosesAndTheTrackChooserReturnsToThePanel) {
  // Select Music Track (row 5), Escape back to the panel, right click closes.
  const int x = kOriginX + 26 + 5, y = kOriginY + 35 * 5 + 104 + 5;
  EXPECT_EXIT(Run("@frame 2 move " + std::to_string(x) + " " + std::to_string(y) +
                  "\n@frame 3 ldown\n@frame 4 lup\n@frame 6 key 27 down\n@frame 7 key 27 up\n"
                  "@frame 9 rdown\n@frame 10 rup\n@frame 12 close\n"),
              ::testing::ExitedWithCode(1), "FRAMES tttmmmttt\\.\\.\\.\n");
}

TEST_F(Program, SwitchingGamesReopensTheOverlayOverTheOtherGame) {
  const int x = kOriginX + 7 + 5, y = kOriginY + 353 + 5;
  EXPECT_EXIT(Run("@frame 2 move " + std::to_string(x) + " " + std::to_string(y) +
                  "\n@frame 3 ldown\n@frame 4 lup\n@frame 7 key 27 down\n@frame 8 key 27 up\n@frame 11 close\n"),
              ::testing::ExitedWithCode(1), "FRAMES ttttsss,,");
}

TEST_F(Program, ExitEndsTheProgramAfterOneMoreFrame) {
  const int x = kOriginX + 353 + 5, y = kOriginY + 353 + 5;
  EXPECT_EXIT(Run("@frame 2 move " + std::to_string(x) + " " + std::to_string(y) +
                  "\n@frame 3 ldown\n@frame 4 lup\n@frame 100 close\n"),
              ::testing::ExitedWithCode(1), "FRAMES ttttx\n");
}

}  // namespace
