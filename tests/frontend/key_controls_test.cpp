// Key play of the panel and the pickers: arrows move a said focus over every control, Enter acts as a click, the mouse hides the mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cards/cards.h"
#include "display/cursors.h"
#include "frontend/options.h"
#include "games/tavro.h"
#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/key_focus.h"
#include "shell/speech.h"
#include "sound/effects.h"
#include "support/modal_screen.h"

namespace {

constexpr int kDown = 40, kUp = 38, kRight = 39, kLeft = 37, kEnter = 13, kEscape = 27;

std::vector<std::string> Said() {
  std::vector<std::string> out;
  for (const HeadlessUtterance& u : HeadlessSpoken()) out.push_back(u.text);
  return out;
}

// `keys` pressed one every three frames from frame 2 on; Escape at the end.
std::string Keys(std::initializer_list<int> keys, bool escape = true) {
  std::string script;
  int frame = 2;
  for (int k : keys) {
    script += ModalScreenTest::Key(frame, k);
    frame += 3;
  }
  if (escape) script += ModalScreenTest::Key(frame, kEscape);
  return script;
}

class PanelKeys : public ModalScreenTest {
 protected:
  // The panel opened with the settings a run starts with.
  void Open(int (*panel)()) {
    OptionsOpen = 1;
    PanelCallback = panel;
    Tavro.RiskLevel = 10;
    MusicLevel = EnvironmentLevel = 14256;
    EffectsLevel = 16384;
    UseCursorSet(1);
  }
};

TEST_F(PanelKeys, ArrowsMoveOverTheControlsAndEachIsSaid) {
  Open(TavroPanel);
  // The first arrow shows the mark where the focus is, without moving; then down the rows,
  // along the risk levels, and up past the first row to the pointer styles.
  Script(Keys({kDown, kDown, kRight, kRight, kLeft, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kUp, kUp,
               kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp}));
  EXPECT_EQ(OptionsOverlay(), 1);
  EXPECT_EQ(Said(), (std::vector<std::string>{
                        "Options. Start New Game",
                        "Start New Game",
                        "Point Risk Level 1, 10 points, selected",
                        "Point Risk Level 2, 25 points",
                        "Point Risk Level 3, 50 points",
                        "Point Risk Level 2, 25 points",
                        "Music Volume 3",  // the nearest across in the row below
                        "Environment Volume 3",
                        "Effects Volume 3",
                        "Select Music Track",
                        "Select Card Deck",
                        "Play Solitaire",
                        "Play Solitaire",  // nothing below: the focus stays and says itself
                        "Select Card Deck",
                        "Select Music Track",
                        "Effects Volume Off",
                        "Environment Volume Off",
                        "Music Volume Off",
                        "Point Risk Level 1, 10 points, selected",
                        "Start New Game",
                        "Pointer style 3",
                        "Pointer style 1",
                        "Pointer style 1",
                    }));
}

TEST_F(PanelKeys, EnterActsAsAClickAfterTheMarkShows) {
  Open(TavroPanel);
  Tavro.RiskLevel = 10;
  MusicLevel = 14256;
  // Enter first only shows the mark; down to the risk level, right twice, Enter: risk 50 and a
  // new game close the panel, as a click on "3" does.
  Script(Keys({kEnter, kDown, kRight, kRight, kEnter}, false) + Key(40, kEscape));
  Tavro.TavroState = ShowResult;
  EXPECT_EQ(OptionsOverlay(), 1);
  EXPECT_EQ(Tavro.RiskLevel, 50);
  EXPECT_EQ(Tavro.TavroState, NewGame);
  EXPECT_EQ(OptionsOpen, 0);
  EXPECT_EQ(Said().front(), "Options. Start New Game");
  EXPECT_EQ(Said().at(1), "Start New Game") << "the first Enter shows the mark and acts on nothing";

  // A volume value by the keys: the panel stays, the value is said again as selected. The mark
  // still shows (the mouse has not moved): the first Down moves.
  Open(TavroPanel);
  const size_t before = Said().size();
  Script(Keys({kDown, kDown, kRight, kEnter}));
  EXPECT_EQ(OptionsOverlay(), 1);
  EXPECT_EQ(MusicLevel, LevelStepValue(2)) << "the value labelled 3";
  const std::vector<std::string> said = Said();
  EXPECT_EQ(std::vector<std::string>(said.begin() + static_cast<long>(before), said.end()),
            (std::vector<std::string>{"Options. Start New Game", "Point Risk Level 1, 10 points, selected",
                                      "Music Volume 2", "Music Volume 3", "Music Volume 3, selected"}));
}

// Enter on a pointer preview chooses its style; the preview then shows the style given up, and
// what is said is the style now in use, never the one the preview shows after the change.
TEST_F(PanelKeys, ChoosingAPointerStyleSaysTheStyleChosen) {
  struct Case {
    std::initializer_list<int> keys;  // from Start New Game (set 1 in use: the previews show 0, 2)
    int chosen;
    const char* said;
  };
  const Case cases[] = {
      {{kDown, kUp, kEnter}, 2, "Pointer style 3, in use"},
      {{kDown, kUp, kUp, kEnter}, 0, "Pointer style 1, in use"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Open(TavroPanel);
    FocusMarkShown = 0;  // the first Down only shows the mark
    const size_t before = Said().size();
    Script(Keys(c.keys));
    EXPECT_EQ(OptionsOverlay(), 1);
    EXPECT_EQ(CursorSetIndex, c.chosen);
    const std::vector<std::string> said = Said();
    ASSERT_GT(said.size(), before);
    EXPECT_EQ(said.back(), c.said);
    EXPECT_EQ(LastUtterance(), std::string(c.said));
  }
}

TEST_F(PanelKeys, TheMouseHidesTheMarkAndTheNextArrowShowsItWithoutMoving) {
  Open(TavroPanel);
  Script(Key(2, kDown) + Key(5, kDown) + "@frame 8 move 700 20\n" + Key(11, kDown) + Key(14, kEscape));
  EXPECT_EQ(OptionsOverlay(), 1);
  EXPECT_EQ(Said(), (std::vector<std::string>{"Options. Start New Game", "Start New Game",
                                              "Point Risk Level 1, 10 points, selected",
                                              "Point Risk Level 1, 10 points, selected"}));
  EXPECT_EQ(FocusMarkShown, 1);
}

TEST_F(PanelKeys, TheDeckPickerByKeys) {
  // Row 6's "Select Card Deck" by the keys opens the picker on the deck in use; Right and Enter
  // load the next deck, and the panel closes as after a click.
  std::filesystem::copy(Root() + "/data/decks/deck01", Root() + "/data/decks/deck02",
                        std::filesystem::copy_options::recursive);
  Open(TavroPanel);
  const int before = CurrentDeck;
  Script(Keys({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnter}, false) + Key(40, kRight) + Key(43, kEnter) +
         Key(60, kEscape));
  EXPECT_EQ(OptionsOverlay(), 1);
  const std::vector<std::string> said = Said();
  ASSERT_GE(said.size(), 10u);
  EXPECT_EQ(said[7], "Select Card Deck");
  EXPECT_EQ(said[8], "Card Decks. Deck 1, in use");
  EXPECT_EQ(said[9], "Deck 2");
  EXPECT_NE(CurrentDeck, before);
  EXPECT_EQ(CurrentDeck, 2);
}

TEST_F(PanelKeys, BackFromTheTrackListTheFocusIsWhereItLeft) {
  // Row 5's "Select Music Track" by the keys opens the track list; Escape goes back to the panel,
  // whose focus is on the control that opened the list again, as after a picker.
  std::filesystem::create_directories(Root() + "/data/sounds/themes");
  for (const char* name : {"a.vag", "b.vag"}) std::ofstream(Root() + "/data/sounds/themes/" + name) << "track";
  Open(TavroPanel);
  Script(Keys({kDown, kDown, kDown, kDown, kDown, kDown, kEnter}, false) + Key(30, kEscape) + Key(40, kDown) +
         Key(50, kEscape));
  EXPECT_EQ(OptionsOverlay(), 1);
  const std::vector<std::string> said = Said();
  ASSERT_GE(said.size(), 10u);
  EXPECT_EQ(said[6], "Select Music Track");
  EXPECT_EQ(said[7].rfind("Music tracks. ", 0), 0u) << said[7];
  EXPECT_EQ(said[8], "Options. Select Music Track");
  EXPECT_EQ(said[9], "Select Card Deck");
}

}  // namespace
