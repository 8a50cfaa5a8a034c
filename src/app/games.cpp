// The table of games: one row per game; a new game adds its record here.
#include "app/games.h"

#include "frontend/options.h"
#include "games/solitaire.h"
#include "games/tavro.h"
#include "shell/game_table.h"

namespace {

const GameRecord* const kGameTable[] = {
    &TavroGame,
    &SolitaireGame,
};

}  // namespace

void InstallGameTable() {
  RegisterGames(kGameTable, sizeof kGameTable / sizeof kGameTable[0]);
  RunGamePanel = GamePanel;
}
