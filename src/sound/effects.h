// Music, ambience and effects: the effect table, loudness levels, the stream keepers, track choice.
#pragma once

extern int EffectsLevel;      // 16384
extern int MusicLevel;        // 14256
extern int EnvironmentLevel;  // 14256
extern int JingleLevel;       // 14256

constexpr int kEffectSlots = 64;
extern const char* const kThemeWorkingCopy;    // "data\\sounds\\themes\\theme.zbx"
extern const char* const kAmbienceWorkingCopy; // "data\\sounds\\envir\\envir.zbx"
extern const char* const kDefaultTheme;        // "data\\sounds\\themes\\jazz.vag"

void LoadEffects();
void LoadEffect(const char* path, int number);  // numbers outside 0..63 are refused
int PlayEffect(int number, int rightLevel, int leftLevel);
void PlayEffectAsStream(int number, int row);
void KeepThemePlaying(const char* path, int row);
void KeepAmbiencePlaying(const char* path, int row);
void EnsureThemeFile();
// The click of a track chooser entry: copies (".vag") or converts `fileName` from the music
// folder over the theme working copy and restarts row 0.
void PlayMusicTrack(const char* fileName);
// Frees every loaded effect (at exit).
void FreeEffects();
