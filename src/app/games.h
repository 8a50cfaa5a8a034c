// The table of games: every game's record, registered with the shell at start-up.
#pragma once

// Registers the table of games (Tavro first: the program starts with it) and the front end's
// panel as RunGamePanel. InstallAppHooks calls it; so do tests and tools that run a game.
void InstallGameTable();
