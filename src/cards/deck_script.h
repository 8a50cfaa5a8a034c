// The deck script reader: comment rule, quoted values and where each data line goes.
#pragma once

constexpr int kLayoutEntries = 270;  // 54 cards x 5 positions

// 1 when the line is a comment: its first byte is ';', '/', below 32 or 128 and above.
int IsDeckScriptComment(const char* line);
// Copies the text between the first double quote and the next one into out (at most capacity-1
// characters, terminated). No opening quote gives ""; without a closing quote the value runs to
// the end of the line (a trailing line end is not part of it).
void DeckScriptValue(const char* line, char* out, int capacity);
// Applies one script line: comments are skipped; otherwise data line *dataLines + 1 sets
// PipFolder (1), CourtFolder (2) or FaceLayout entry k - 3 (k from 3, row by row, at most 270
// entries; values cut to 31 characters). Advances *dataLines for every data line.
void ApplyDeckScriptLine(const char* line, int* dataLines);
// Reads a whole deck script through the data-file line reader, 255 characters per line (the rest of
// a longer line is thrown away); returns the data lines seen, 0 when it cannot be opened (nothing
// changes then).
int ReadDeckScript(const char* path);
