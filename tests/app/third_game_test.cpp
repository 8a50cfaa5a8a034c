// A third game in one file and one table row: the real main loop, panel and pickers run it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "frontend/options.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "gfx/blitters.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/game_table.h"
#include "shell/input.h"
#include "shell/ticks.h"
#include "support/game_data.h"
#include "support/std_regex.h"
#include "support/temp_data.h"

namespace {

// --- The game: it counts its frames and draws the count; its panel has a button and a choice. ---

struct TallyState {
  int Frames = 0, NewGames = 0, SwitchIns = 0, Speed = 1, StartUps = 0;
  int Folder = 0;           // the location folder its last frame ran in
  uint16_t Backdrop = 0;    // and that location's backdrop colour
  uint32_t FrameStart = 0;
  Image Button = {}, ButtonOver = {};
};
TallyState Tally;

int TallyPanel();

void RunTallyFrame() {
  WaitUntilElapsed(Tally.FrameStart, 33);
  Tally.FrameStart = TickCount();
  PanelCallback = TallyPanel;
  char text[32];
  std::snprintf(text, sizeof text, "%d", ++Tally.Frames);
  DrawText(text, 100, 100);
  Tally.Folder = LocationFolder(CurrentLocation);
  Tally.Backdrop = LocationBackdrop.pixels ? LocationBackdrop.pixels[0] : 0;
  if (IsMouseClicked(0, 0, 800, 600, 2)) OptionsOpen = 1;
}

void NewTallyGame() { ++Tally.NewGames; }
void SwitchToTally() { ++Tally.SwitchIns; }
void StartOver(int) { NewTallyGame(); }
int SpeedShown() { return Tally.Speed - 1; }
void ChooseSpeed(int value) { Tally.Speed = value + 1; }

// Its switch buttons, made at start-up and freed at the exit; the exit also reports the run.
Image SolidImage(int w, int h, uint16_t colour) {
  Image image{static_cast<uint16_t*>(AllocBlock(static_cast<uint32_t>(w * h * 2))), w, h, 0, 0, 0};
  for (int i = 0; i < w * h; ++i) image.pixels[i] = colour;
  return image;
}
void StartTally() {
  ++Tally.StartUps;
  Tally.Button = SolidImage(100, 40, 0x03E0);
  Tally.ButtonOver = SolidImage(100, 40, 0x7FE0);
}
void StopTally() {
  std::fprintf(stderr, "TALLY frames=%d new=%d in=%d speed=%d up=%d folder=%d backdrop=%u location=%d\n",
               Tally.Frames, Tally.NewGames, Tally.SwitchIns, Tally.Speed, Tally.StartUps, Tally.Folder,
               Tally.Backdrop, CurrentLocation);
  FreeBlock(&Tally.Button.pixels);
  FreeBlock(&Tally.ButtonOver.pixels);
}

const GamePanelRow kTallyRows[] = {
    {.kind = GamePanelRow::Button, .row = 0, .x = 0, .text = "Start Over", .closes = 1, .onClick = StartOver},
    {.kind = GamePanelRow::Choice, .row = 1, .x = 0, .text = "Speed", .closes = 0, .onClick = ChooseSpeed,
     .values = 3, .valueOffset = 100, .valueStep = 25, .valueWidth = 10, .selected = SpeedShown},
};

const GameRecord TallyGame = {
    .mode = 7, .id = "tally", .name = "Tally", .runFrame = RunTallyFrame, .newGame = NewTallyGame,
    .switchIn = SwitchToTally, .panelRows = kTallyRows, .panelRowCount = 2, .highScoreTable = 2,
    .locationFolderBase = 10, .switchButton = &Tally.Button, .switchButtonOver = &Tally.ButtonOver,
    .logoPlace = LogoPlace::TopRight, .startUp = StartTally, .shutDown = StopTally};

int TallyPanel() { return RunGamePanel(TallyGame); }

// --- The table row: the two games of the program and this one. ---

const GameRecord* const kTable[] = {&TavroGame, &SolitaireGame, &TallyGame};

// One letter per present: the overlay over t Tavro / s Solitaire / y Tally panel; a frame
// without the overlay . Tavro / , Solitaire / ; Tally.
std::string g_frames;
void (*g_drawCursor)();

char FrameLetter() {
  if (OptionsOpen == 0) return GameMode == 7 ? ';' : GameMode == 0 ? ',' : GameMode == 2 ? '.' : 'x';
  if (PanelCallback == TavroPanel) return 't';
  if (PanelCallback == SolitairePanel) return 's';
  if (PanelCallback == TallyPanel) return 'y';
  return '?';
}

class ThirdGame : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    WriteGameData();
    // Its locations 1 and 2 are folders 11 and 12 (its base, not 10 x its mode); the second has a backdrop of its own
    // colour.
    // (A death-test child on Windows runs this again in its parent's folder.)
    for (const char* to : {"11", "12"}) {
      const std::string from = std::string("data/bkdrops/back") + (to[1] == '1' ? "01" : "21");
      if (!std::filesystem::exists(std::string("data/bkdrops/back") + to))
        std::filesystem::copy(from, std::string("data/bkdrops/back") + to, std::filesystem::copy_options::recursive);
    }
    WriteTga16("data/bkdrops/back12/bkdrop.tga", 800, 600, std::vector<uint16_t>(800 * 600, 0x1234));
    LoadFontLookup();
    LoadFont(1, "data\\fonts\\font2.tga");
    SetFont(1, 250, 250, 250);
    speedWidth_ = MeasureText("Speed");
    locationWidth_ = MeasureText("Select Location");
    FreeFonts();
  }
  [[noreturn]] void Run(const std::string& script) {
    WriteTestFile("session.txt", script);
    HeadlessReset();
    QuitRequest = 0;
    InstallAppHooks();
    RegisterGames(kTable, 3);
    g_drawCursor = Hooks.drawCursor;
    Hooks.drawCursor = [] {
      g_frames += FrameLetter();
      if (g_drawCursor) g_drawCursor();
    };
    Hooks.releaseDeck = [] { std::fprintf(stderr, "FRAMES %s\n", g_frames.c_str()); };
    char a0[] = "tavro-headless", a1[] = "session.txt", a2[] = "-G1";
    char* argv[] = {a0, a1, a2, nullptr};
    TavroMain(3, argv);
    std::_Exit(3);
  }
  static std::string Click(int frame, int x, int y) {
    return "@frame " + std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n@frame " +
           std::to_string(frame + 1) + " ldown\n@frame " + std::to_string(frame + 2) + " lup\n";
  }
  static std::string Escape(int frame) {
    return "@frame " + std::to_string(frame) + " key 27 down\n@frame " + std::to_string(frame + 1) + " key 27 up\n";
  }
  int speedWidth_ = 0, locationWidth_ = 0;
};

// Panel corner for the fixture's 500 x 420 background; rows and the switch buttons from it.
constexpr int kOriginX = 150, kOriginY = 90;
int RowX(int x) { return kOriginX + 26 + x; }
int RowY(int row) { return kOriginY + 104 + 35 * row; }
constexpr int kSwitchY = kOriginY + 353 + 5;
constexpr int kFirstSwitchX = kOriginX + 7 + 5;               // the first other game's button
constexpr int kSecondSwitchX = kOriginX + 7 + 120 + 7 + 5;    // after a 120-pixel button

TEST_F(ThirdGame, TheMainLoopPanelAndPickersRunIt) {
  const std::string script =
      // The Tavro panel shows Solitaire's button, then Tally's: switch to Tally.
      Click(2, kSecondSwitchX, kSwitchY) +
      // One Tally frame, then its panel: choose speed 3 (stays open), then Select Location.
      Click(8, RowX(speedWidth_ + 100 + 50) + 3, RowY(1) + 5) +
      Click(14, RowX(280) + locationWidth_ / 2, RowY(6) + 5) +
      // The picker shows its folders 11 and 12: the second is its location 2.
      Click(20, 380, 290) +
      // Tally frames run; Escape, Start Over closes; Escape, Tavro's button switches back.
      Escape(30) + Click(34, RowX(5), RowY(0) + 5) + Escape(40) + Click(44, kFirstSwitchX, kSwitchY) +
      "@frame 52 close\n";
  // t: the Tavro panel until the click on Tally's button; y: one Tally frame under its panel, the
  // speed choice, Select Location and the picker; ;: Tally frames; y: Escape opens its panel again
  // (one more Tally frame under it) until Start Over; ; and y again until Tavro's button; t: one
  // Tavro frame under the Tavro panel until the close.
  EXPECT_EXIT(Run(script), ::testing::ExitedWithCode(1),
              ContainsStdRegex("TALLY frames=[0-9]+ new=1 in=1 speed=3 up=1 folder=12 backdrop=4660 location=1\n"
                               "FRAMES ttttyyyyyyyyyyyyyyyyyy;;;;;;;;yyyyyy;;;;yyyyyytttttt\n"));
}

}  // namespace
