// Deck and location pickers: the folder scans, the grid places, choosing, leaving unchanged, the overlay's stay-open rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cards/cards.h"
#include "frontend/options.h"
#include "frontend/pickers.h"
#include "games/menu_images.h"
#include "games/tavro.h"
#include "platform/headless/headless.h"
#include "scene/location.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/game_table.h"
#include "support/modal_screen.h"

namespace fs = std::filesystem;

namespace {

class Pickers : public ModalScreenTest {
 protected:
  void SetUp() override {
    ModalScreenTest::SetUp();
    MenuSnapshot = MenuImages[MenuMain];  // any full picture will do as the frozen frame
  }
  void TearDown() override {
    MenuSnapshot = Image{};
    ModalScreenTest::TearDown();
  }
  void CopyFolder(const char* from, const char* to) {
    fs::copy(Root() + "/data/" + from, Root() + "/data/" + to, fs::copy_options::recursive);
  }
  // Centre of deck entry i (five per row, 64 apart, rows 70 apart, 55 % of the 90 x 110 back).
  static void DeckPlace(int i, int* x, int* y) {
    const int ox = 400 - MenuImages[MenuDecks].width / 2, oy = 300 - MenuImages[MenuDecks].height / 2;
    const int w = 90 * 55 / 100, h = 110 * 55 / 100;
    *x = ox + (i % 5) * 64 - w / 2 + 50 + w / 2;
    *y = oy + (i / 5) * 70 - h / 2 + 156 + h / 2;
  }
  // Centre of location entry j (three per row, 110 apart, rows 80 apart, 12 % of 800 x 600).
  static void LocationPlace(int j, int* x, int* y) {
    const int ox = 400 - MenuImages[MenuLocs].width / 2, oy = 300 - MenuImages[MenuLocs].height / 2;
    const int w = 800 * 12 / 100, h = 600 * 12 / 100;
    *x = ox + (j % 3) * 110 - w / 2 + 70 + w / 2;
    *y = oy + (j / 3) * 80 - h / 2 + 140 + h / 2;
  }
};

TEST_F(Pickers, DecksOneTwoAndFiveFillTheFirstRowAndTheThirdLoadsDeckFive) {
  CopyFolder("decks/deck01", "decks/deck02");
  CopyFolder("decks/deck01", "decks/deck05");
  ScanDecks();
  ASSERT_EQ(PickerCount, 3);
  EXPECT_EQ(PickerEntries[0].number, 1);
  EXPECT_EQ(PickerEntries[1].number, 2);
  EXPECT_EQ(PickerEntries[2].number, 5);
  EXPECT_NE(PickerEntries[2].mask.pixels, nullptr);

  const int blocks = LiveBlockCount();
  int x, y;
  DeckPlace(2, &x, &y);
  Script(Click(2, x, y));
  DeckPicker();
  EXPECT_EQ(CurrentDeck, 5);
  EXPECT_EQ(PickerCount, 0);
  for (const PickerEntry& e : PickerEntries) EXPECT_EQ(e.preview.pixels, nullptr);
  EXPECT_LE(LiveBlockCount(), blocks);  // the previews are freed; the new deck replaced the old one
}

TEST_F(Pickers, SevenLocationsMakeRowsOfThreeFromTheGamesFolders) {
  for (int n = 22; n <= 27; ++n) CopyFolder("bkdrops/back21", ("bkdrops/back" + std::to_string(n)).c_str());
  CopyFolder("bkdrops/back21", "bkdrops/back31");  // beyond the Tavro range
  GameMode = GameModeSolitaire;
  ScanLocations();
  ASSERT_EQ(PickerCount, 1);  // Solitaire: back01 only
  EXPECT_EQ(PickerEntries[0].number, 1);
  GameMode = GameModeTavro;
  ScanLocations();
  ASSERT_EQ(PickerCount, 7);
  for (int j = 0; j < 7; ++j) EXPECT_EQ(PickerEntries[j].number, j + 1);

  // The seventh picture starts the third row.
  int x, y;
  LocationPlace(6, &x, &y);
  Script(Click(2, x, y));
  LocationPicker();
  EXPECT_EQ(CurrentLocation, 7);
  EXPECT_EQ(PickerCount, 0);
}

TEST_F(Pickers, RightClickOrEscapeLeavesWithoutAChange) {
  CopyFolder("decks/deck01", "decks/deck02");
  int x, y;
  DeckPlace(1, &x, &y);
  const std::string over = "@frame 1 move " + std::to_string(x) + " " + std::to_string(y) + "\n";
  for (const std::string& leave : {std::string("@frame 3 rdown\n@frame 4 rup\n"), Key(3, 27)}) {
    const int base = HeadlessFrameCount();
    Script(over + leave);
    DeckPicker();
    EXPECT_EQ(CurrentDeck, 1);
    EXPECT_LE(HeadlessFrameCount(), base + 4);
  }
}

TEST_F(Pickers, TheOverlayStaysOpenUnlessTheDeckChanged) {
  CopyFolder("decks/deck01", "decks/deck02");
  const int selectX = RowX(0) + 5, selectY = RowY(6) + 5;  // "Select Card Deck"
  struct Case { int entry; int deckAfter; bool closed; } cases[] = {{0, 1, false}, {1, 2, true}};
  for (const Case& c : cases) {
    OptionsOpen = 1;
    PanelCallback = TavroPanel;
    int x, y;
    DeckPlace(c.entry, &x, &y);
    const int base = HeadlessFrameCount();
    Script(Click(2, selectX, selectY) + Click(8, x, y) + Key(20, 27));
    EXPECT_EQ(OptionsOverlay(), 1);
    EXPECT_EQ(CurrentDeck, c.deckAfter);
    EXPECT_EQ(HeadlessFrameCount() < base + 20, c.closed) << c.entry;
  }
}

}  // namespace
