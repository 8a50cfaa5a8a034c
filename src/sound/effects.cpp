// The effect table, the loudness levels, the theme and ambience keepers and the track switch.
#include "sound/effects.h"

#include <cstdio>
#include <cstring>

#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "sound/channels.h"

int EffectsLevel = 16384;
int MusicLevel = 14256;
int EnvironmentLevel = 14256;
int JingleLevel = 14256;

const char* const kThemeWorkingCopy = "data\\sounds\\themes\\theme.zbx";
const char* const kAmbienceWorkingCopy = "data\\sounds\\envir\\envir.zbx";
const char* const kDefaultTheme = "data\\sounds\\themes\\jazz.vag";

EffectEntry EffectTable[kEffectSlots];

namespace {

// The built-in effects, numbered from 1; the list ends at the slot starting with "$".
const char kBuiltInEffects[][64] = {
    "data\\sounds\\select.vag", "data\\sounds\\shuffle.vag", "data\\sounds\\deal.vag", "data\\sounds\\menu.vag",
    "data\\sounds\\pound.vag",  "data\\sounds\\pour.vag",    "$",
};

bool ValidEffect(int number) { return number >= 0 && number < kEffectSlots; }

// Starts the row from path, looping without a gap, and sets its volume and pan from one level (centred).
void RestartRow(const char* path, int row, int level) {
  StartLoopingStream(path, row);
  ServiceStream(row);
  SetStreamVolume(level, level, row);
  SetStreamPan(level, level, row);
}

}  // namespace

void FreeEffects() {
  for (EffectEntry& e : EffectTable) {
    FreeBlock(&e.sound);
    e.path[0] = 0;
  }
}

void LoadEffects() {
  EffectsLevel = 16384;
  MusicLevel = 14256;
  EnvironmentLevel = 14256;
  JingleLevel = 14256;
  FreeEffects();
  for (int i = 0; kBuiltInEffects[i][0] != '$'; ++i) LoadEffect(kBuiltInEffects[i], i + 1);
}

void LoadEffect(const char* path, int number) {
  if (!ValidEffect(number)) return;
  EffectEntry& e = EffectTable[number];
  FreeBlock(&e.sound);
  e.path[0] = 0;
  if (FileSize(path) != 0) {
    e.sound = LoadSoundFile(path);
    std::snprintf(e.path, sizeof e.path, "%s", path);
  } else {
    ShowMessage("Sound File %s Not There..", path);
  }
}

int PlayEffect(int number, int rightLevel, int leftLevel) {
  if (!ValidEffect(number)) return 0;
  int c = 0;
  while (c < kEffectChannels && IsChannelBusy(c)) ++c;
  if (c == kEffectChannels) return 0;
  if (!EffectTable[number].sound) return 0;
  PlaySoundBlock(EffectTable[number].sound, c, rightLevel, leftLevel, 1024, 0);
  return c;
}

void PlayEffectAsStream(int number, int row) {
  if (!ValidEffect(number)) return;
  const char* path = EffectTable[number].path;
  if (FileSize(path) == 0) return;
  StartStream(path, row);
  ServiceStream(row);
  SetStreamVolume(JingleLevel, JingleLevel, row);
  SetStreamPan(MusicLevel, MusicLevel, row);
}

void KeepThemePlaying(const char* path, int row) {
  if (row < 0 || row >= kStreamRows) return;
  if ((GetStreamStatusBits() & (1 << row)) || FileSize(path) == 0) return;
  RestartRow(path, row, MusicLevel);
}

void KeepAmbiencePlaying(const char* path, int row) {
  if (row < 0 || row >= kStreamRows) return;
  if ((GetStreamStatusBits() & (1 << row)) || FileSize(path) == 0) return;
  RestartRow(path, row, EnvironmentLevel);
}

void EnsureThemeFile() {
  if (FileSize(kThemeWorkingCopy) < 2048 && FileSize(kDefaultTheme) != 0) CopyDataFile(kDefaultTheme, kThemeWorkingCopy);
}

void PlayMusicTrack(const char* fileName) {
  PauseStreams();
  char path[320];
  std::snprintf(path, sizeof path, "data\\sounds\\themes\\%s", fileName);
  // Both paths replace the working copy atomically (temporary file, then rename).
  if (std::strstr(path, ".vag") || std::strstr(path, ".VAG"))
    CopyDataFile(path, kThemeWorkingCopy);
  else
    ConvertWavToKvag(path, kThemeWorkingCopy);
  RestartRow(kThemeWorkingCopy, 0, MusicLevel);
  ResumeStreams();
}
