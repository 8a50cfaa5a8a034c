// The location script reader: comment rule, keyword matching, field reading and each line's effect.
#pragma once

// Keywords in the order they are tested; a line is the first one it contains anywhere.
enum LocationKeyword : int {
  KeywordNone = -1,
  KeywordEnvironment,
  KeywordSoundEfx,
  KeywordSetTarget,
  KeywordSetSpot,
  KeywordSetTrail,
  KeywordSetSound,
  KeywordSetName,
  Keyword2DFile,
  Keyword2DTransFile,
  Keyword2DAnim,
  Keyword2DTransAnim,
  Keyword2DTrans2Anim,
  KeywordCount
};

// One script line read with its keyword's format (the first word is read and dropped).
struct LocationLine {
  int keyword;
  char word[2][256];  // the %s fields after the first word, in order
  int number[5];      // the %d fields, in order
};

// 1 when the line is a comment: its first byte is ';', '/', below 32 or 128 and above.
int IsLocationScriptComment(const char* line);
// The first keyword of the table that occurs in the line, KeywordNone when none does.
int FindLocationKeyword(const char* line);
// Classifies and reads one line into *out. Returns 1 when it is a keyword line with every field of
// its format present, else 0 (comments, unknown lines and short lines are refused as a whole).
int ParseLocationLine(const char* line, LocationLine* out);
// 1 for the lines that complete the cursor slot and move the cursor on (SET_SPOT and the 2D lines).
int IsObjectKeyword(int keyword);
// Applies a property or hot-spot line to slot `cursor` (below kSceneSlots, else nothing) and
// returns the next cursor. Lines that load files are not handled here (returns cursor unchanged).
int ApplyLocationProperty(const LocationLine& line, int cursor);
// Applies any parsed line, loading pictures, sprite sets, effects and the ambience it names, and
// returns the next cursor. Object lines past slot 1023 are ignored.
int ApplyLocationLine(const LocationLine& line, int cursor);
// Reads a whole location script into the scene table from slot 0, 255 characters per line (the rest
// of a longer line is thrown away); returns the next cursor, 0 when the file cannot be opened.
int ReadLocationScript(const char* path);
// Replaces the ambience working copy by "data\sounds\envir\<name>" (copied when the path
// contains ".vag" or ".VAG", else converted) and restarts stream row 1 at the environment level.
// A missing (or refused) file changes nothing.
void SwitchAmbience(const char* name);
// Frees every block that location script objects loaded (shared by their instances).
void FreeLocationScriptBlocks();
