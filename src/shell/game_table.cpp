// The table of games: the registered records and the lookup of the current one.
#include "shell/game_table.h"

#include "shell/app.h"

// Keeps pointers to the registered game records in a compact list and finds one by its mode with a
// linear search. Until RegisterGames has run, the count is 0 and lookups give null.
int (*RunGamePanel)(const GameRecord& game) = nullptr;

namespace {

const GameRecord* registered[kMaxGames] = {};
int registeredCount = 0;

}  // namespace

void RegisterGames(const GameRecord* const* games, int count) {
  registeredCount = 0;
  for (int i = 0; i < count && registeredCount < kMaxGames; ++i)
    if (games[i] && games[i]->mode != GameModeLeave) registered[registeredCount++] = games[i];
}

int GameCount() { return registeredCount; }

const GameRecord* GameAt(int index) { return index >= 0 && index < registeredCount ? registered[index] : nullptr; }

const GameRecord* FindGame(int mode) {
  // Should two records share a mode, the one registered first is found.
  for (int i = 0; i < registeredCount; ++i)
    if (registered[i]->mode == mode) return registered[i];
  return nullptr;
}

const GameRecord* CurrentGame() { return FindGame(GameMode); }
