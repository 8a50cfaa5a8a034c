// Music, ambience and effects: the effect table, loudness levels, the stream keepers, track choice.
#pragma once
#include "sound/kvag.h"

extern int EffectsLevel;      // 16384
extern int MusicLevel;        // 14256
extern int EnvironmentLevel;  // 14256
extern int JingleLevel;       // 14256

constexpr int kEffectSlots = 64;
extern const char* const kThemeWorkingCopy;    // "data\\sounds\\themes\\theme.zbx"
extern const char* const kAmbienceWorkingCopy; // "data\\sounds\\envir\\envir.zbx"
extern const char* const kDefaultTheme;        // "data\\sounds\\themes\\jazz.vag"

struct EffectEntry {
  SoundBlock* sound;  // null when not loaded
  char path[256];     // where it was loaded from; empty when never loaded
};
extern EffectEntry EffectTable[kEffectSlots];

// Sets the four levels to their defaults, empties the table and loads the built-in effects 1..6.
void LoadEffects();
// Replaces entry `number` with the sound at path; a missing file shows "Sound File %s Not
// There.." and leaves the entry empty. Numbers outside 0..63 are refused.
void LoadEffect(const char* path, int number);
// Plays the effect once on the lowest free effect channel and returns that channel; 0 when no
// channel is free, the entry is empty or the number is outside 0..63.
int PlayEffect(int number, int rightLevel, int leftLevel);
// Plays the file of effect `number` on a stream row at the jingle level, centred.
void PlayEffectAsStream(int number, int row);
// Restarts the row from path (music / environment level) when it is not playing and path
// exists; for the row's working copy, what stands in for it when it could not be written (the
// chosen file, or the converted sound held in memory, played without reading the working copy).
void KeepThemePlaying(const char* path, int row);
void KeepAmbiencePlaying(const char* path, int row);
// Copies (".vag" or ".VAG" in the name) or converts `source` onto the working copy of stream
// row 0 (theme) or 1 (ambience) and returns the path the row is to play (with
// StartPlacedTrack): the working copy, or, when a ".vag" could not be copied there, `source`
// itself, which the row's keeper then plays for the rest of the run. A WAV whose conversion
// could not be written returns the working copy, for which StartPlacedTrack and the keeper
// play the conversion held in memory for the rest of the run. Either way one stderr line names
// the folder that could not be written. A source over kMaxSoundFile is refused before any copy
// with "Sound File %s Too Large To Play..". A missing or refused source, or a WAV that gives
// nothing, leaves the row's file as it was and returns what the row played before. Null only
// for a row other than 0 and 1.
const char* PlaceStreamTrack(const char* source, int row);
// Starts the row looping (StartLoopingStream) from a path PlaceStreamTrack returned; for the
// row's working copy, from the sound held in memory in its place when there is one.
void StartPlacedTrack(const char* path, int row);
// Forgets the stand-ins of PlaceStreamTrack without freeing their blocks (tests, whose
// fixtures free every block).
void ForgetStandIns();
// Frees the stand-ins of PlaceStreamTrack (at exit).
void FreeStandIns();
// Puts the default theme (PlaceStreamTrack) in place of a theme working copy smaller than 2048
// bytes (missing = 0).
void EnsureThemeFile();
// The click of a track chooser entry: copies (".vag") or converts `fileName` from the music
// folder over the theme working copy and restarts row 0. Returns 1 when the track took the row
// (then it is the ThemeTrackName), 0 when it was missing or gave nothing.
int PlayMusicTrack(const char* fileName);
// The music folder file name the theme row took its sound from this run (a chosen track, the
// default theme put in place at start-up, or one SetThemeTrackName named); "" when none.
const char* ThemeTrackName();
void SetThemeTrackName(const char* fileName);
// 1 when the theme working copy holds exactly what choosing `fileName` from the music folder puts
// there (the copy of a ".vag", the conversion of a WAV); reads both files, so it is for a chooser
// opening, not for every frame.
int ThemeCopyHolds(const char* fileName);
// Frees every loaded effect (at exit).
void FreeEffects();
