// Options overlay: closing, the track chooser's return, clicks that stay open or close, level steps, the cursor chooser.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/cursors.h"
#include "frontend/options.h"
#include "frontend/pickers.h"
#include "games/high_scores.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "gfx/screen.h"
#include "gfx/text.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/data_files.h"
#include "shell/key_focus.h"
#include "sound/effects.h"
#include "support/modal_screen.h"

namespace {

using Panel = int (*)();

// Leaves font 1 current and returns the label's width in pixels. Option rows start their values at
// this width plus a fixed offset, so click positions must be computed with the same font and only
// once the fonts are loaded.
int LabelWidth(const char* label) {
  SetFont(1, 250, 250, 250);
  return MeasureText(label);
}

// The ten steps lie 638 apart: 10638 + 9 * 638 = 16380. A level between two steps selects the
// lower one: 14256 is 3618 above the first step, 3618 / 638 is 5.67, so step 5. Levels below 10638
// select step 0, and 16384, just above the last step, still selects 9.
TEST(LevelSteps, SelectedValueAndStepLevels) {
  struct Case { int level, selected; } cases[] = {
      {16384, 9}, {16380, 9}, {10638, 0}, {14256, 5}, {11276, 1}, {10000, 0}, {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectedLevelStep(c.level), c.selected) << c.level;
  EXPECT_EQ(LevelStepValue(0), 10638);
  EXPECT_EQ(LevelStepValue(9), 16380);
  // Each step's own value must select that step again, or a clicked level would show its neighbour
  // as selected.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(SelectedLevelStep(LevelStepValue(i)), i);
}

class Overlay : public ModalScreenTest {};

// A closed overlay returns 0 at once and presents no frame, so a caller can tell it from one that
// ran, which returns 1.
TEST_F(Overlay, ClosedDoesNothing) {
  OptionsOpen = 0;
  EXPECT_EQ(OptionsOverlay(), 0);
  EXPECT_EQ(HeadlessFrameCount(), 0);
}

// Closing lowers OptionsOpen by one level in these cases: 1 becomes 0, while 2, the value for a
// reopen after a game switch, becomes 1 and leaves the overlay still due.
TEST_F(Overlay, EscapeOrRightClickCloses) {
  struct Case { const char* what; int open; const char* events; int openAfter; } cases[] = {
      {"escape", 1, "@frame 2 key 27 down\n@frame 3 key 27 up", 0},
      {"right click", 1, "@frame 2 rdown\n@frame 3 rup", 0},
      {"reopen after a game switch", 2, "@frame 2 key 27 down\n@frame 3 key 27 up", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame count runs on from case to case, so the limit below is taken from this base.
    const int base = HeadlessFrameCount();
    OptionsOpen = c.open;
    PanelCallback = TavroPanel;
    Script(c.events);
    EXPECT_EQ(OptionsOverlay(), 1);
    EXPECT_EQ(OptionsOpen, c.openAfter);
    // No snapshot pixels may be left behind once the overlay has returned.
    EXPECT_EQ(MenuSnapshot.pixels, nullptr);
    EXPECT_LE(HeadlessFrameCount(), base + 4);
  }
}

// The chooser takes over PanelCallback while it is shown, and closing it must put back the panel
// that opened it. The file contents are dummies: a.wav is listed although it holds no wave data.
TEST_F(Overlay, TrackChooserReturnsToTheGamePanel) {
  WriteTestFile("data/sounds/themes/b.vag", "B-TRACK");
  WriteTestFile("data/sounds/themes/c.vag", "C-TRACK");
  WriteTestFile("data/sounds/themes/a.wav", "not really a wav");
  OptionsOpen = 1;
  PanelCallback = SolitairePanel;
  // Select Music Track, then Escape returns to the panel, and a second Escape closes.
  Script(Click(2, RowX(0) + 5, RowY(5) + 5) + Key(8, 27) + Key(14, 27));
  const int base = HeadlessFrameCount();
  EXPECT_EQ(OptionsOverlay(), 1);
  // Reaching frame 14 shows that the Escape at frame 8 left only the chooser; had it closed the
  // whole overlay, the count would have stopped short.
  EXPECT_GE(HeadlessFrameCount(), base + 14);
  EXPECT_EQ(PanelCallback, SolitairePanel);
  EXPECT_EQ(PreviousPanel, nullptr);
  ASSERT_EQ(NameList.count, 3);  // the .wav names first, then the .vag names
  EXPECT_STREQ(NameList.names[0], "a.wav");
  EXPECT_STREQ(NameList.names[1], "b.vag");
  EXPECT_STREQ(NameList.names[2], "c.vag");
}

// A pick returns to the panel by itself, so here a single Escape is enough to end the overlay. In
// the chooser the first row holds the first two names, b.vag at offset 0 and c.vag at offset 228.
TEST_F(Overlay, ChoosingATrackCopiesItAndReturnsToThePanel) {
  WriteTestFile("data/sounds/themes/b.vag", "B-TRACK");
  WriteTestFile("data/sounds/themes/c.vag", "C-TRACK");
  OptionsOpen = 1;
  PanelCallback = TavroPanel;
  // Open the list, pick the second entry (row 0, second column), then close with Escape.
  Script(Click(2, RowX(0) + 5, RowY(5) + 5) + Click(6, RowX(228) + 5, RowY(0) + 5) + Key(12, 27));
  EXPECT_EQ(OptionsOverlay(), 1);
  // The bytes tell which file was copied: C-TRACK means the second column answered the click.
  EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), "C-TRACK");
  EXPECT_EQ(PanelCallback, TavroPanel);
  EXPECT_EQ(PreviousPanel, nullptr);
}

TEST_F(Overlay, TrackNamesShowEveryCharacterOrAStandInAndFitTheirRow) {
  SetFont(1, 250, 250, 250);
  const int tilde = MeasureText("~007>");
  const std::string wide(240, 'W');
  // The test fonts have glyphs for printable ASCII only; the stand-in is then "?".
  struct Case { std::string name; std::string label; };
  const Case cases[] = {
      {"a\nb.vag", "a?b"},
      {"tab\tcr\r\x7f.wav", "tab?cr??"},
      {"\x82\xff\x01\x02x.vag", "????x"},  // would switch font and colour
      {"x~y.vag", "x~007>y"},             // drawn as '~', not read as a code
      {"plain", "plain"},
      {"caf\xc3\xa9 \xe2\x98\x83.wav", "caf? ?"},  // two characters the fonts cannot draw
      {"\xff\xfe" "bad.wav", "??bad"},             // bytes that are not UTF-8
      {"\xc0\xafx\xed\xa0\x80y\xe2\x98", "??x???y??"},  // overlong, a surrogate, cut short
  };
  for (const Case& c : cases) {
    char label[1400];
    const int width = TrackLabel(c.name.c_str(), label, sizeof label, 220);
    EXPECT_EQ(std::string(label), c.label);
    EXPECT_EQ(width, MeasureText(label)) << c.label;
  }
  const int tildeGlyph = FontLookup.entries['~' - 32];
  ASSERT_GE(tildeGlyph, 0);
  EXPECT_EQ(tilde, Fonts[1].glyphs[tildeGlyph + 1].width + 1) << "the code draws the '~' glyph";
  // A long name is cut where it and "..." still fit.
  char label[1400];
  const int width = TrackLabel(wide.c_str(), label, sizeof label, 220);
  const std::string cut(label);
  ASSERT_GE(cut.size(), 4u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  EXPECT_EQ(cut.substr(0, cut.size() - 3), wide.substr(0, cut.size() - 3));
  EXPECT_LE(width, 220);
  EXPECT_GT(width + MeasureText("W"), 220);

  // With a lookup table that gives the fonts a stand-in glyph and a glyph for U+00E9, those draw.
  std::string table;
  for (int i = 0; i < 224; ++i) {
    int32_t g = i < 104 ? FontLookup.entries[i] : -1;
    if (i == kStandInCode - 32) g = 'X' - 'A';
    if (i == 0xE9 - 32) g = 26 + 'e' - 'a';
    table.append(reinterpret_cast<const char*>(&g), 4);
  }
  WriteTestFile("data/fonts/fontlook.bin", table);
  LoadFontLookup();
  LoadFont(1, "data\\fonts\\font2.tga");
  SetFont(1, 250, 250, 250);
  TrackLabel("caf\xc3\xa9 \xe2\x98\x83.wav", label, sizeof label, 220);
  EXPECT_STREQ(label, "caf~00>9 ~0088");  // the digits of 0x00E9, each added to '0'
  EXPECT_EQ(MeasureText("~00>9"), MeasureText("e"));
  std::remove("data/fonts/fontlook.bin");
  LoadFontLookup();
  LoadFont(1, "data\\fonts\\font2.tga");

  // Drawn, a long name stays left of its button's right end and a newline keeps to its row.
  OpenTrackList();  // an empty folder: nothing plays, the list at its start
  std::snprintf(NameList.names[0], kNameLength, "%s.vag", std::string(200, 'W').c_str());
  std::snprintf(NameList.names[1], kNameLength, "x.vag");
  std::snprintf(NameList.names[2], kNameLength, "a\nb\nc.vag");
  NameList.count = 3;
  std::vector<uint16_t> before(Screen.blitTarget, Screen.blitTarget + 800 * 600);
  ChooseMusicTrack();
  auto changed = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Screen.blitTarget[y * 800 + x] != before[size_t(y) * 800 + x];
    return n;
  };
  EXPECT_GT(changed(RowX(0), RowY(0), RowX(0) + 228, RowY(1)), 0) << "the long name is drawn";
  EXPECT_EQ(changed(RowX(0) + 228, RowY(0), RowX(228) + 8, RowY(1)), 0) << "nothing past its row";
  EXPECT_GT(changed(RowX(0), RowY(1), RowX(0) + 228, RowY(2)), 0);
  EXPECT_EQ(changed(RowX(0), RowY(2), RowX(0) + 228, RowY(3)), 0) << "the newline name stays on its row";
}

// Forty tracks: the wheel moves the list a row of two at a time, within its ends; a click then
// chooses the name shown where it was clicked. The cases run in order.
TEST_F(Overlay, TheWheelScrollsTheTrackList) {
  for (int i = 1; i <= 40; ++i) WriteTestFile("data/sounds/themes/t" + std::to_string(i) + ".vag", "T" + std::to_string(i));
  SetThemeTrackName("");
  auto wheel = [](int frame, const char* dir, int times) {
    std::string s;
    for (int k = 0; k < times; ++k) s += "@frame " + std::to_string(frame) + " wheel " + dir + "\n";
    return s;
  };
  struct Case { const char* what; std::string moves; int row, column; const char* chosen; } cases[] = {
      {"unmoved", "", 0, 0, "T1"},
      {"three notches down", wheel(4, "down", 3), 0, 0, "T7"},
      {"down, then up", wheel(4, "down", 3) + wheel(6, "up", 1), 1, 1, "T8"},
      {"past the end", wheel(4, "down", 30), 7, 1, "T40"},
      // the playing track lies past the sixteenth: the list opens on the rows that show it
      {"opened at the playing track", "", 7, 1, "T40"},
      {"past the start", wheel(4, "down", 2) + wheel(6, "up", 20), 0, 1, "T2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OptionsOpen = 1;
    PanelCallback = TavroPanel;
    // The list opens at frame 2, the moves come from frame 4, the choice at 14, then Escape twice.
    Script(Click(2, RowX(0) + 5, RowY(5) + 5) + c.moves + Click(14, RowX(c.column * 228) + 5, RowY(c.row) + 5) +
           Key(20, 27) + Key(24, 27));
    EXPECT_EQ(OptionsOverlay(), 1);
    EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), c.chosen);
  }
}

// With the keys: the first arrow shows the focus on the first name, Down walks it down the rows,
// and at the last row shown the list moves up a row under it; Enter plays the focused name.
TEST_F(Overlay, TheArrowKeysScrollTheTrackListUnderTheFocus) {
  for (int i = 1; i <= 40; ++i) WriteTestFile("data/sounds/themes/t" + std::to_string(i) + ".vag", "T" + std::to_string(i));
  SetThemeTrackName("");
  struct Case { const char* what; int downs, ups; const char* chosen; } cases[] = {
      {"the focus shown", 1, 0, "T1"},
      {"down to the last row", 8, 0, "T15"},
      {"one row past it", 9, 0, "T17"},
      {"back up to the first row shown", 9, 7, "T3"},
      {"one row above it", 9, 8, "T1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetFocusKeys();
    std::remove("data/sounds/themes/theme.zbx");
    SetThemeTrackName("");
    OptionsOpen = 1;
    PanelCallback = TavroPanel;
    std::string keys;
    int frame = 4;
    for (int k = 0; k < c.downs; ++k, frame += 2) keys += Key(frame, 40);
    for (int k = 0; k < c.ups; ++k, frame += 2) keys += Key(frame, 38);
    Script(Click(2, RowX(0) + 5, RowY(5) + 5) + keys + Key(frame + 2, 13) + Key(frame + 6, 27) + Key(frame + 10, 27));
    EXPECT_EQ(OptionsOverlay(), 1);
    EXPECT_EQ(ReadTestFile("data/sounds/themes/theme.zbx"), c.chosen);
  }
  ResetFocusKeys();
}

// The playing track has a mark in front of its label; no other track has one.
TEST_F(Overlay, ThePlayingTrackIsMarked) {
  for (const char* name : {"a.vag", "b.vag", "c.vag", "d.vag"}) WriteTestFile(std::string("data/sounds/themes/") + name, name);
  ASSERT_EQ(PlayMusicTrack("c.vag"), 1);
  OpenTrackList();
  std::vector<uint16_t> before(Screen.blitTarget, Screen.blitTarget + 800 * 600);
  ChooseMusicTrack();
  // The room between a row button's left edge and its label, 10 pixels in.
  auto markPixels = [&](int k) {
    const int left = RowX((k % 2) * 228) - 2, top = RowY(k / 2);
    int n = 0;
    for (int y = top; y < top + 32; ++y)
      for (int x = left; x < left + 9; ++x) n += Screen.blitTarget[y * 800 + x] != before[size_t(y) * 800 + x];
    return n;
  };
  EXPECT_EQ(markPixels(0), 0);
  EXPECT_EQ(markPixels(1), 0);
  EXPECT_GT(markPixels(2), 4) << "c.vag";
  EXPECT_EQ(markPixels(3), 0);
}

// One click and its effect. `before` sets the state that `check` reads, since the cases share the
// games' globals and run one after another. `openBefore` is used by ClickClosed, `openAfter` only
// by ClicksThatClose.
struct ClickCase {
  const char* what;
  Panel panel;
  std::function<int()> x;  // screen position of the click, computed once fonts are in place
  std::function<int()> y;
  std::function<void()> before;
  std::function<void()> check;
  int openBefore = 1;
  int openAfter = 0;
};

// Runs the panel with one click at frame 2 and Escape at frame 8. Returns 1 when the click closed it.
int ClickClosed(ModalScreenTest& t, const ClickCase& c) {
  OptionsOpen = c.openBefore;
  PanelCallback = c.panel;
  // Cleared so that no return target left by an earlier case can influence where this one ends.
  PreviousPanel = nullptr;
  const int base = HeadlessFrameCount();
  // The Escape is the fallback that ends the modal loop when the click leaves the panel open;
  // without it OptionsOverlay would go on waiting.
  t.Script(ModalScreenTest::Click(2, c.x(), c.y()) + ModalScreenTest::Key(8, 27));
  EXPECT_EQ(OptionsOverlay(), 1);
  // Ending before frame 8 can only be the click's doing, because the Escape has not been sent by
  // then.
  return HeadlessFrameCount() < base + 8;
}

TEST_F(Overlay, ClicksThatKeepThePanelOpen) {
  const ClickCase cases[] = {
      {"music Off", TavroPanel, [] { return RowX(LabelWidth("Music Volume") + 100) + 3; }, [] { return RowY(2) + 5; },
       [] { MusicLevel = 14256; }, [] { EXPECT_EQ(MusicLevel, 10638); }},
      // "Off" is drawn 16 pixels left of its button; the button answers over the whole word
      {"music Off, its first letter", TavroPanel, [] { return RowX(LabelWidth("Music Volume") + 84) + 1; },
       [] { return RowY(2) + 5; }, [] { MusicLevel = 14256; }, [] { EXPECT_EQ(MusicLevel, 10638); }},
      {"environment Off, its first letter", TavroPanel, [] { return RowX(LabelWidth("Environment Volume") + 27); },
       [] { return RowY(3) + 5; }, [] { EnvironmentLevel = 14256; }, [] { EXPECT_EQ(EnvironmentLevel, 10638); }},
      {"environment 10", TavroPanel, [] { return RowX(LabelWidth("Environment Volume") + 43 + 180) + 3; },
       [] { return RowY(3) + 5; }, [] { EnvironmentLevel = 14256; }, [] { EXPECT_EQ(EnvironmentLevel, 16380); }},
      {"effects 5", SolitairePanel, [] { return RowX(LabelWidth("Effects Volume") + 83 + 80) + 3; },
       [] { return RowY(4) + 5; }, [] { EffectsLevel = 16384; }, [] { EXPECT_EQ(EffectsLevel, 13190); }},
      {"draw three", SolitairePanel, [] { return RowX(LabelWidth("Number Of Cards To Draw") + 170) + 3; },
       [] { return RowY(1) + 5; }, [] { Solitaire.DrawCount = 1; }, [] { EXPECT_EQ(Solitaire.DrawCount, 3); }},
      {"undo while unavailable", SolitairePanel, [] { return RowX(228) + 40; }, [] { return RowY(0) + 5; },
       [] { Solitaire.UndoAvailable = 0; Solitaire.SolitaireState = SolToWaste; }, [] { EXPECT_EQ(Solitaire.SolitaireState, SolToWaste); }},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    EXPECT_EQ(ClickClosed(*this, c), 0);
    c.check();
  }
}

TEST_F(Overlay, ClicksThatClose) {
  const ClickCase cases[] = {
      {"deal new board", SolitairePanel, [] { return RowX(0) + 5; }, [] { return RowY(0) + 5; },
       [] { Solitaire.SolitaireState = SolPlay; PendingScore = 900; },
       [] { EXPECT_EQ(Solitaire.SolitaireState, SolNewDeal); EXPECT_EQ(PendingScore, 0); }},
      {"undo", SolitairePanel, [] { return RowX(228) + 40; }, [] { return RowY(0) + 5; },
       [] { Solitaire.UndoAvailable = 1; Solitaire.SolitaireState = SolToWaste; },
       [] { EXPECT_EQ(Solitaire.SolitaireState, SolPlay); EXPECT_EQ(Solitaire.UndoAvailable, 0); }},
      {"start new game", TavroPanel, [] { return RowX(0) + 5; }, [] { return RowY(0) + 5; },
       [] { Tavro.TavroState = HandSelect; PendingScore = 900; },
       [] { EXPECT_EQ(Tavro.TavroState, NewGame); EXPECT_EQ(PendingScore, 0); }},
      {"risk level 10", TavroPanel, [] { return RowX(LabelWidth("Point Risk Level:") + 70 + 180) + 3; },
       [] { return RowY(1) + 5; }, [] { Tavro.RiskLevel = 10; Tavro.TavroState = HandSelect; PendingScore = 900; },
       [] { EXPECT_EQ(Tavro.RiskLevel, 1000); EXPECT_EQ(Tavro.TavroState, NewGame); EXPECT_EQ(PendingScore, 0); }},
      {"to solitaire", TavroPanel, [] { return PanelOrigin.x + 7 + 2; }, [] { return PanelOrigin.y + 353 + 2; },
       [] { GameMode = 2; Solitaire.SolitaireState = SolPlay; PendingScore = 900; },
       [] { EXPECT_EQ(GameMode, 0); EXPECT_EQ(Solitaire.SolitaireState, SolNewDeal); EXPECT_EQ(PendingScore, 0); }, 1, 1},
      {"to tavro", SolitairePanel, [] { return PanelOrigin.x + 7 + 2; }, [] { return PanelOrigin.y + 353 + 2; },
       [] { GameMode = 0; Tavro.TavroState = HandSelect; PendingScore = 900; },
       [] { EXPECT_EQ(GameMode, 2); EXPECT_EQ(Tavro.TavroState, NewGame); EXPECT_EQ(PendingScore, 0); }, 1, 1},
      {"exit", TavroPanel, [] { return PanelOrigin.x + 353 + 2; }, [] { return PanelOrigin.y + 353 + 2; },
       [] { GameMode = 2; }, [] { EXPECT_EQ(GameMode, 255); }},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    EXPECT_EQ(ClickClosed(*this, c), 1);
    EXPECT_EQ(OptionsOpen, c.openAfter);
    c.check();
  }
}

// The two rows, clicked at y 110 and 144, list the sets not in use in ascending order. With set 1
// current they are 0 and 2; with set 2 current the lower row is 1; with set 0 current the upper
// row is 1.
TEST_F(Overlay, CursorChooserOffersTheTwoOtherSets) {
  struct Case { int current, clickY, chosen; } cases[] = {
      {1, 110, 0}, {1, 144, 2}, {0, 110, 1}, {2, 144, 1},
  };
  for (const Case& c : cases) {
    // Set anew for each case, because the click in the case before has changed it.
    UseCursorSet(c.current);
    OptionsOpen = 1;
    PanelCallback = TavroPanel;
    Script(Click(2, 268, c.clickY) + Key(6, 27));
    OptionsOverlay();
    EXPECT_EQ(CursorSetIndex, c.chosen) << c.current << " " << c.clickY;
  }
}

// A static panel or picker presents at the games' frame rate, not as fast as presents allow.
TEST_F(Overlay, ModalScreensPresentAtMostThirtyThreeTimesASecond) {
  const struct { const char* what; std::function<void()> run; } cases[] = {
      {"options panel", [] { OptionsOpen = 1; PanelCallback = TavroPanel; OptionsOverlay(); }},
      {"deck picker", [] { DeckPicker(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int base = HeadlessFrameCount();
    // The only input is an Escape at frame 400, so the screen idles long enough for its pace to be
    // measured.
    Script(Key(400, 27));
    const uint32_t start = PlatformTicks();
    c.run();
    const int64_t frames = HeadlessFrameCount() - base;
    const int64_t elapsed = PlatformTicks() - start;
    // A screen that ended early would give too few frames to judge. For 400 presents there are 399
    // intervals, and the limit below then asks for at least 13082 ms of virtual time.
    ASSERT_GE(frames, 400);
    // at most about 300 presents in 10 s of virtual time
    EXPECT_LE((frames - 1) * 10000, elapsed * 305) << frames << " presents in " << elapsed << " ms";
  }
}

}  // namespace
