// The options overlay: the snapshot, the game panels, row buttons, sound rows and the cursor chooser.
#pragma once
#include <cstddef>

#include "gfx/image.h"
#include "shell/game_table.h"

struct PanelOriginRecord { int x, y; };
// Top-left corner of the current panel background, recomputed every overlay or picker frame.
extern PanelOriginRecord PanelOrigin;
// Copy of the frame taken when the overlay opens; its pixels exist only while the overlay runs.
extern Image MenuSnapshot;
// Set by a panel; the overlay runs the picker after the frame and clears the flag.
extern int DeckPickerRequested, LocationPickerRequested;

// Runs the overlay until it closes: 0 at once when OptionsOpen is 0, else 1 once closed. On
// closing OptionsOpen becomes 1 when it was 2, else 0; the snapshot is freed.
int OptionsOverlay();
// One frame of the panel of `game` (draw and hit-test every control); 1 asks the overlay to close.
// In drawing order: the cursor-set chooser, the game's own rows, the switch buttons of the other
// games (left to right from the panel's switch place), Exit (GameModeLeave and the game's
// newGame), the three sound level rows, the track chooser and the deck and location pickers.
// Registered as RunGamePanel; the games' panel routines (TavroPanel, SolitairePanel) call it.
int GamePanel(const GameRecord& game);
// Fills NameList with the music tracks (ListMusicTracks), finds the playing one and shows the list
// from its start, or from the rows that hold the playing track when it lies past the sixteenth.
void OpenTrackList();
// One frame of the music track list: over the track list's picture (when the content has one),
// 16 names of NameList from the scroll position, which the wheel moves a row of two at a time
// (and so does an up or down arrow that would take the key focus past the first or the last row
// shown), the playing track marked, and "17-32 of 40" while not all are shown. 1 when a track
// was chosen this frame (copied or converted and restarted by PlayMusicTrack).
int ChooseMusicTrack();
// Writes the label of a track file name into out (capacity bytes, zero padded for inline codes):
// the name, read as UTF-8, up to its first '.'; each character the current font has a glyph for
// as itself (through a "~" code past ASCII and for '~'), every other one (control characters,
// bytes that are not UTF-8) as the font's stand-in glyph or "?". A label wider than `room` pixels
// is cut and ends in "...". Returns the label's width in pixels.
int TrackLabel(const char* name, char* out, size_t capacity, int room);
// 1 while the pointer is over the row button of `row` at panel offset x, `width` wide
// (inclusive rectangle (origin.x + x + 26, origin.y + 35 row + 104) to (+ width, + 32)).
int RowButtonHover(int row, int x, int width);
// 1 when the left button went down on that row button this frame; then also plays effect 1.
int RowButtonClicked(int row, int x, int width);
// Draws text at (origin.x + x + 24, origin.y + 35 row + 118) in the current text state.
void RowLabel(const char* text, int row, int x);
// Shows the two cursor sets not in use as previews of width x height centred at (x, y) and
// (x, y + height + 2), screen coordinates; a left click on one plays effect 1 and makes it current.
void ChooseCursorSet(int x, int y, int width, int height);

// Shared by the overlay and the pickers:
// PanelOrigin centred for `background` on the Screen.
void PlaceCentred(const Image& background);
// Normal cursor, or the pressed one while the left button is held anywhere.
void SelectModalCursor();
// The end of every modal frame: present, pump, service the sound and keep both streams playing.
void RunModalFrameTail();

// The sound level rows' steps: value i (0 "Off" to 9 "10") sets level 10638 + 638 i; a level
// shows step (level - 10000) / 638 - 1 as selected, 0 when that is not positive.
int LevelStepValue(int step);
int SelectedLevelStep(int level);
