// The table of games: what the program registers, and the lookups the shell and the panel use.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/games.h"
#include "shell/app.h"
#include "shell/game_table.h"

namespace {

// Every row can be switched to and played: a frame, a new game, a switch-in, its switch button,
// rows that react; modes and ids are unique and the stored values keep their meaning.
TEST(GameTable, EveryRegisteredGameIsComplete) {
  InstallGameTable();
  ASSERT_EQ(GameCount(), 2);
  EXPECT_EQ(GameAt(0)->mode, GameModeTavro);  // the program starts with the first row
  EXPECT_STREQ(GameAt(0)->id, "tavro");
  EXPECT_STREQ(GameAt(1)->id, "solitaire");
  EXPECT_EQ(GameModeSolitaire, 0);
  EXPECT_EQ(GameModeTavro, 2);
  EXPECT_EQ(GameModeLeave, 255);
  EXPECT_NE(RunGamePanel, nullptr);
  std::set<int> modes, tables;
  std::set<std::string> ids;
  for (int i = 0; i < GameCount(); ++i) {
    const GameRecord& g = *GameAt(i);
    SCOPED_TRACE(g.id);
    EXPECT_TRUE(modes.insert(g.mode).second);
    EXPECT_TRUE(ids.insert(g.id).second);
    EXPECT_TRUE(tables.insert(g.highScoreTable).second);
    EXPECT_EQ(FindGame(g.mode), &g);
    EXPECT_EQ(g.locationFolderBase, 10 * g.mode);
    EXPECT_TRUE(g.name && g.runFrame && g.newGame && g.switchIn && g.switchButton && g.switchButtonOver);
    ASSERT_GT(g.panelRowCount, 0);
    for (int r = 0; r < g.panelRowCount; ++r) {
      const GamePanelRow& row = g.panelRows[r];
      EXPECT_TRUE(row.text && row.onClick) << r;
      if (row.kind == GamePanelRow::Choice) {
        EXPECT_TRUE(row.values > 0 && row.selected) << r;
      }
    }
  }
  GameMode = GameModeLeave;
  EXPECT_EQ(CurrentGame(), nullptr);
  GameMode = GameModeSolitaire;
  EXPECT_EQ(CurrentGame(), GameAt(1));
  GameMode = GameModeTavro;
}

TEST(GameTable, RegistrationSkipsNullsTheLeaveValueAndRowsPastTheLimit) {
  GameRecord games[kMaxGames + 2];
  const GameRecord* table[kMaxGames + 4] = {};
  int n = 0;
  table[n++] = nullptr;
  games[0].mode = GameModeLeave;
  table[n++] = &games[0];
  for (int i = 1; i < kMaxGames + 2; ++i) {
    games[i].mode = 10 + i;
    table[n++] = &games[i];
  }
  RegisterGames(table, n);
  ASSERT_EQ(GameCount(), kMaxGames);
  EXPECT_EQ(GameAt(0), &games[1]);
  EXPECT_EQ(GameAt(kMaxGames), nullptr);
  EXPECT_EQ(GameAt(-1), nullptr);
  EXPECT_EQ(FindGame(GameModeLeave), nullptr);
  EXPECT_EQ(FindGame(10 + kMaxGames + 1), nullptr);  // past the limit
  RegisterGames(table, 0);
  EXPECT_EQ(GameCount(), 0);
  EXPECT_EQ(CurrentGame(), nullptr);
}

}  // namespace
