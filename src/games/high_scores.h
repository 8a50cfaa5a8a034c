// High scores: ten tables of ten entries in a 2000-byte file, the modal name entry and the save.
#pragma once
#include <cstdint>

// Entries ascend by score within a table: entry 0 the lowest, entry 9 the highest.
struct HighScoreEntry { int32_t initial1, initial2, initial3, score, check; };
extern HighScoreEntry HighScoreTable[10][10];
// The score a Solitaire win offers; cleared by every action that abandons the running game.
extern int PendingScore;
extern const char* const kHighScoreFile;  // "data\\hscore.zbx"
constexpr uint32_t kHighScoreFileSize = 2000;

// NOT(initial1 + initial2 + initial3 + score) in 32-bit wrapping arithmetic.
int32_t HighScoreCheck(const HighScoreEntry& e);
// Fills the whole table from `length` bytes of file image (little-endian, table t entry e at
// 200 t + 20 e); bytes past `length` (or past 2000) read as zero. An entry whose check does not
// match loads as an empty entry (all fields 0).
void DecodeHighScores(const uint8_t* bytes, uint32_t length);
// Writes the whole table as the 2000-byte file image into out.
void EncodeHighScores(uint8_t* out);
// Reads the high score file (at most 2000 bytes) when it exists and is not empty, trying a file
// another program holds again for a moment; else (also when it cannot be read) leaves the table.
void LoadHighScores();
// Writes the table atomically to the high score file; 1 when all 2000 bytes were written.
int SaveHighScores();
// The qualifying scan of `table` for `score`: resets the score of every scanned entry whose check
// fails and returns the place (last entry with score >= its score), or -1 when nothing qualifies
// (score below 1, table outside 0..9, or score below entry 0).
int PlaceHighScore(int table, int score);
// Draws the ten rows of `table` on the top-ten panel whose corner is (left, top), best at the top;
// row `place` shows the three `editing` letters and `score` in yellow instead of the stored entry.
void DrawHighScoreRows(int table, int place, const char* editing, int score, int left, int top);
// Offers `score` to `table`: first takes the tables from the file as it is now (what another copy
// saved meanwhile); when the score qualifies, shifts the lower entries down and runs the modal
// name entry over a copy of the Screen (arrows edit, Enter or Escape stores) and sets the check.
// The save then places the entry into the file as it is at that moment, under a lock shared by
// every copy of the program, waiting up to HighScoreSaveWaitMs (the window's messages dispatched
// and the sound kept fed, the frame on show unchanged) while another
// copy holds it; a file that is there but cannot be read is not written over, and without the
// lock (still held after the wait, or a lock file that is a link or cannot be made) nothing is
// written. A failed save is reported with a message box, the reason on stderr, and the table
// kept in memory. Restores the screen it started from before returning.
void OfferHighScore(int table, int score);
// How long a save waits for the lock another copy of the program holds: 10000 ms (a save holds
// it for milliseconds; a copy stopped in the middle of its save may hold it longer).
extern uint32_t HighScoreSaveWaitMs;
// Keeps `score` for `table` to be offered by RunFrameEndHighScoreOffer once the frame is drawn
// whole, so the name entry shows over a finished frame; `framesToWait` frame ends pass first
// (1: the entry shows over the next frame, which draws what the offering frame changed after
// it had drawn it). A later call replaces the kept offer.
void OfferHighScoreAtFrameEnd(int table, int score, int framesToWait);
// Runs the offer kept by OfferHighScoreAtFrameEnd, if any, and forgets it (the main loop's hook
// after the logo is drawn, before the present). While the offer still waits it only counts the
// frame end, unless the overlay is about to open (OptionsOpen): then it runs at once, so the
// entry comes before anything the panel may start.
void RunFrameEndHighScoreOffer();
// 1 when RunFrameEndHighScoreOffer at this frame's end runs the kept offer (its name entry then
// shows over this frame as drawn), else 0.
int HighScoreOfferDue();
