// Key play of the Solitaire game: a said focus over the piles, picks and drops by keys under the rules of a drag, the mark.
#pragma once

// The frame's keys at the Solitaire table (ReadFocusKeys), read once at the start of its frame:
// Left and Right move along a row as the table shows it, Up and Down to the row drawn above or
// below (the four foundations at the top, the seven columns, the stock and the waste at the
// bottom), to the pile kept there when it lies over or under the focused one, else the nearest
// across; the pile reached is said; '+' and '-' choose how many
// face-up cards a column pick takes; S says the whole table. Enter, Space, H and Backspace act
// in the play step. A mouse move or click while the keys hold cards puts them back. Back from
// the options panel, the table says itself.
void SolitaireKeysBeginFrame();
// The play step with nothing held: Enter or Space on the stock turns cards over as a quick
// double click does, on the waste or a column picks the card or run (held as a drag holds it);
// H sends the focused card home as a double click does.
void SolitaireKeysPlayStep();
// The play step while the keys hold cards: Enter drops them on the focused pile under the rules
// of a drag (back where they came from when they do not fit, or on their own pile), Backspace
// puts them back.
void SolitaireKeysHeldStep();
// Where the keys hold their cards: the focused pile's next place, for the held cards' drawing.
void SolitaireKeysHeldPlace(int* x, int* y);
// Ends the frame's key play, after the table is drawn: a panel this frame opened (a right click,
// the win) is noted, so that back from it the table says itself; the mark is drawn around the
// focused pile, the cards a column pick takes or the cards held, while it shows.
void SolitaireKeysEndFrame();
