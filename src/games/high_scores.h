// High scores: ten tables of ten entries in a 2000-byte file, the modal name entry and the save.
#pragma once
#include <cstdint>

struct HighScoreEntry { int32_t initial1, initial2, initial3, score, check; };
extern HighScoreEntry HighScoreTable[10][10];
extern int PendingScore;
extern const char* const kHighScoreFile;  // "data\\hscore.zbx"

int32_t HighScoreCheck(const HighScoreEntry& e);
void LoadHighScores();
void OfferHighScore(int table, int score);
