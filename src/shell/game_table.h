// The table of games: one record per game, registered at start-up, and the current game's record.
#pragma once

struct Image;  // gfx/image.h: the table only carries the switch buttons' pictures

// The GameMode values as they are stored and exchanged: each game's own value, and the one that
// ends the program after the current frame. A new game takes a value no other game uses.
enum GameModeValue : int { GameModeSolitaire = 0, GameModeTavro = 2, GameModeLeave = 255 };

// Where the main loop draws the location's logo: at the right edge, at the top or the bottom.
enum class LogoPlace { TopRight, BottomRight };

// One control of a game's own part of the options panel. The panel draws and hit-tests a game's
// rows every frame, in the order of its list, before the controls every game shares; the keys'
// focus starts on the game's first Button.
struct GamePanelRow {
  enum Kind { Button, Choice };
  Kind kind = Button;
  int row = 0;                 // panel row 0 to 6
  int x = 0;                   // Button: offset of its left edge (a wide, 228-pixel row button)
  const char* text = nullptr;  // Button: its text; Choice: the label at offset 0 the values follow
  // 1: a click closes the panel. A Choice that closes acts once all its values are drawn (they show
  // the state the frame began with); one that stays open acts at once (the values after the one
  // clicked show the new state).
  int closes = 0;
  void (*onClick)(int value) = nullptr;  // the click: a Button passes 0, a Choice the value clicked
  // Button, optional: while it answers 0 the text is dim and the button does not react; a button
  // with this test is drawn bright while it reacts.
  int (*available)() = nullptr;
  // Choice: `values` values labelled "1" to "values"; value i's button starts at the label's
  // width + valueOffset + valueStep i and is valueWidth pixels wide.
  int values = 0, valueOffset = 0, valueStep = 0, valueWidth = 0;
  int (*selected)() = nullptr;  // Choice: the value shown as selected (-1 none), asked before each value
  // Choice, optional: the text drawn above the pointer while it is over value i (into out, size bytes).
  void (*hint)(int value, char* out, int size) = nullptr;
  // Choice, optional: what the keys' focus says for value i (into out); else the label and the value.
  void (*said)(int value, char* out, int size) = nullptr;
};

// One game of the table. Every part that differs between games reads it from here, so the main
// loop, the panel, the pickers and the locations never test a game's number.
struct GameRecord {
  int mode = 0;                // its GameMode value (see GameModeValue); stable, never reused
  const char* id = nullptr;    // stable lower-case name that tools and tests call it by ("tavro")
  const char* name = nullptr;  // the name players read and hear ("Tavro")
  // One frame: paces itself, installs its panel (PanelCallback), reads input, steps and draws the
  // whole game over the backdrop; may set OptionsOpen and PendingScore.
  void (*runFrame)() = nullptr;
  // State word 0: the next frame starts a new game (the panel's Exit and the game's own rows).
  void (*newGame)() = nullptr;
  // The panel switches to this game; runs before the location is reloaded for it.
  void (*switchIn)() = nullptr;
  const GamePanelRow* panelRows = nullptr;  // its own rows of the options panel, in drawing order
  int panelRowCount = 0;
  int highScoreTable = 0;      // its table of the high score file (0 to 9)
  int locationFolderBase = 0;  // its location n (1 to 10) lies in folder "back%02d" of n + this
  // The image button in the other games' panels that switches to this game, and its hover picture.
  Image* switchButton = nullptr;
  Image* switchButtonOver = nullptr;
  LogoPlace logoPlace = LogoPlace::BottomRight;
  // Optional hooks: at start-up once the shared content is loaded, before the first frame; and
  // at the exit, before the shared content is released (also when start-up did not get that far).
  void (*startUp)() = nullptr;
  void (*shutDown)() = nullptr;
};

// Registers the table of games: `count` records (at most kMaxGames, the rest, null ones and one
// with the mode GameModeLeave ignored), in the
// order the panel shows their switch buttons; the first is the game the program starts with.
// The records are not copied and must live as long as the program. Called by src/app at start-up.
constexpr int kMaxGames = 8;
void RegisterGames(const GameRecord* const* games, int count);
// The number of registered games, and the record at `index` (null outside 0..count-1).
int GameCount();
const GameRecord* GameAt(int index);
// The registered record whose mode is `mode`, or null.
const GameRecord* FindGame(int mode);
// FindGame(GameMode): null while GameMode is GameModeLeave or any value no game has.
const GameRecord* CurrentGame();

// The options panel of `game` (one frame: draw and hit-test; 1 asks the overlay to close), set by
// src/app to the front end's panel. Each game's panel routine passes its own record to it.
extern int (*RunGamePanel)(const GameRecord& game);
