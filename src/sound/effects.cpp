// The effect table, the loudness levels, the theme and ambience keepers and the track switch.
#include "sound/effects.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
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

// What each stream row plays in place of its working copy when that could not be written
// this run: the chosen ".vag" itself, or the conversion of a chosen WAV held in memory; neither
// when the working copy is played.
char StandIn[kStreamRows][kNameLength];
SoundBlock* StandInSound[kStreamRows];
uint32_t StandInLength[kStreamRows];
// Whether the row's unwritable folder was already reported on stderr.
bool Reported[kStreamRows];
// Whether the last PlaceStreamTrack put its source on the row (copied, converted or standing in).
bool LastPlaced = false;
// The music folder file the theme row took its sound from this run; empty when none.
char ThemeTrack[kNameLength];

const char* WorkingCopyOf(int row) { return row == 0 ? kThemeWorkingCopy : kAmbienceWorkingCopy; }

void DropStandIns(int row) {
  StandIn[row][0] = 0;
  FreeBlock(&StandInSound[row]);
  StandInLength[row] = 0;
}

// Whether the row plays its sound held in memory for path (its working copy).
bool PlaysFromMemory(const char* path, int row) {
  return StandInSound[row] && std::strcmp(path, WorkingCopyOf(row)) == 0;
}

// Starts the row looping on a copy of its sound held in memory (the row owns and frees the copy).
void StartFromMemory(int row) {
  const uint32_t bytes = StandInLength[row] + 16;
  auto* copy = static_cast<SoundBlock*>(AllocBlock(bytes));
  std::memcpy(copy, StandInSound[row], bytes);
  StartLoopingStreamFromBlock(copy, row);
}

bool IsVag(const char* path) { return std::strstr(path, ".vag") || std::strstr(path, ".VAG"); }

// The file a keeper of `row` plays for `path`: the row's stand-in when path is its working copy.
const char* PlayedFor(const char* path, int row) {
  return StandIn[row][0] && std::strcmp(path, WorkingCopyOf(row)) == 0 ? StandIn[row] : path;
}

// One stderr line, once per row and run, naming the folder the working copy could not be
// written in and what plays instead (converted in memory when `converted` is set).
void ReportUnwritable(int row, const char* instead, bool converted = false) {
  if (Reported[row]) return;
  Reported[row] = true;
  char folder[4352];  // any path the file layer takes
  const char* how = converted ? "converted in memory" : "itself";
  if (!PlatformWritePath(WorkingCopyOf(row), folder, sizeof folder)) {
    // No folder to write in at all: why, in its own words.
    std::fprintf(stderr, "tavro: cannot write %s (%s); playing %s %s for this run\n", WorkingCopyOf(row),
                 folder[0] ? folder : "refused", instead, how);
    std::fflush(stderr);
    return;
  }
  char* cut = std::strrchr(folder, '/');
  if (char* back = std::strrchr(folder, '\\'); back && (!cut || back > cut)) cut = back;
  if (cut) *cut = '\0';
  std::fprintf(stderr, "tavro: cannot write in %s; playing %s %s for this run\n", folder, instead, how);
  std::fflush(stderr);
}

// Starts the row from path, looping without a gap, and sets its volume and pan from one level (centred).
void RestartRow(const char* path, int row, int level) {
  StartPlacedTrack(path, row);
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
  path = PlayedFor(path, row);
  if ((GetStreamStatusBits() & (1 << row)) || (FileSize(path) == 0 && !PlaysFromMemory(path, row))) return;
  RestartRow(path, row, MusicLevel);
}

void KeepAmbiencePlaying(const char* path, int row) {
  if (row < 0 || row >= kStreamRows) return;
  path = PlayedFor(path, row);
  if ((GetStreamStatusBits() & (1 << row)) || (FileSize(path) == 0 && !PlaysFromMemory(path, row))) return;
  RestartRow(path, row, EnvironmentLevel);
}

const char* PlaceStreamTrack(const char* source, int row) {
  LastPlaced = false;
  if (row < 0 || row >= kStreamRows) return nullptr;
  const char* copy = WorkingCopyOf(row);
  const uint32_t size = FileSize(source);
  if (size == 0) return PlayedFor(copy, row);
  if (size > kMaxSoundFile) {
    ShowMessage("Sound File %s Too Large To Play..", source);
    return PlayedFor(copy, row);
  }
  // Both paths replace the working copy atomically (temporary file, then rename).
  if (IsVag(source)) {
    if (CopyDataFile(source, copy)) {
      DropStandIns(row);
      LastPlaced = true;
      return copy;
    }
    if (std::strlen(source) >= sizeof StandIn[row]) return PlayedFor(copy, row);
    DropStandIns(row);
    std::snprintf(StandIn[row], sizeof StandIn[row], "%s", source);
    ReportUnwritable(row, source);
    LastPlaced = true;
    return StandIn[row];
  }
  uint32_t length;
  SoundBlock* converted = ConvertWavFile(source, &length);
  if (!converted) return PlayedFor(copy, row);
  DropStandIns(row);
  LastPlaced = true;
  if (WriteWholeFile(copy, converted, length) == length) {
    FreeBlock(&converted);
    return copy;
  }
  // The conversion stays in memory and stands in for the working copy for this run.
  StandInSound[row] = converted;
  StandInLength[row] = length;
  ReportUnwritable(row, source, true);
  return copy;
}

void StartPlacedTrack(const char* path, int row) {
  if (row < 0 || row >= kStreamRows) return;
  if (PlaysFromMemory(path, row))
    StartFromMemory(row);
  else
    StartLoopingStream(path, row);
}

void ForgetStandIns() {
  for (int r = 0; r < kStreamRows; ++r) {
    StandIn[r][0] = 0;
    StandInSound[r] = nullptr;
    StandInLength[r] = 0;
    Reported[r] = false;
  }
}

void FreeStandIns() {
  for (int r = 0; r < kStreamRows; ++r) DropStandIns(r);
}

void EnsureThemeFile() {
  if (FileSize(kThemeWorkingCopy) < 2048 && FileSize(kDefaultTheme) != 0) {
    PlaceStreamTrack(kDefaultTheme, 0);
    if (LastPlaced) SetThemeTrackName(std::strrchr(kDefaultTheme, '\\') + 1);
  }
}

int PlayMusicTrack(const char* fileName) {
  PauseStreams();
  char path[320];
  std::snprintf(path, sizeof path, "data\\sounds\\themes\\%s", fileName);
  RestartRow(PlaceStreamTrack(path, 0), 0, MusicLevel);
  const int placed = LastPlaced ? 1 : 0;
  if (placed) SetThemeTrackName(fileName);
  ResumeStreams();
  return placed;
}

const char* ThemeTrackName() { return ThemeTrack; }

void SetThemeTrackName(const char* fileName) {
  const size_t n = strnlen(fileName, sizeof ThemeTrack - 1);
  std::memcpy(ThemeTrack, fileName, n);
  ThemeTrack[n] = 0;
}

int ThemeCopyHolds(const char* fileName) {
  const uint32_t size = FileSize(kThemeWorkingCopy);
  char path[320];
  std::snprintf(path, sizeof path, "data\\sounds\\themes\\%s", fileName);
  const uint32_t sourceSize = FileSize(path);
  if (size == 0 || sourceSize == 0 || size > kMaxSoundFile || sourceSize > kMaxSoundFile) return 0;
  uint8_t* theme = nullptr;
  uint8_t* source = nullptr;
  uint32_t sourceLength = 0;
  if (IsVag(path)) {
    if (sourceSize != size) return 0;
    source = static_cast<uint8_t*>(AllocBlock(size));
    sourceLength = LoadWholeFile(path, source, size);
  } else {
    // A KVAG of a WAV holds a quarter of its sample bytes after a 14-byte header: convert only
    // WAVs of about the right size (up to 64 KiB of other chunks).
    const uint64_t data = size > 14 ? uint64_t(size - 14) * 4 : 0;
    if (data > sourceSize || data + 65536 + 4 * 4 < sourceSize) return 0;
    SoundBlock* converted = ConvertWavFile(path, &sourceLength);
    if (!converted) return 0;
    source = reinterpret_cast<uint8_t*>(converted);
  }
  int same = 0;
  if (sourceLength == size) {
    theme = static_cast<uint8_t*>(AllocBlock(size));
    same = LoadWholeFile(kThemeWorkingCopy, theme, size) == size && std::memcmp(theme, source, size) == 0;
  }
  FreeBlock(&theme);
  FreeBlock(&source);
  return same;
}
