// The location script reader: comment rule, keyword matching, field reading and each line's effect.
#include "scene/location_script.h"
#include <cstdio>
#include <cstring>
#include "gfx/image.h"
#include "gfx/sprites.h"
#include "scene/scene_objects.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "shell/ticks.h"
#include "sound/channels.h"
#include "sound/effects.h"
#include "sound/kvag.h"

namespace {

struct KeywordFormat {
  const char* keyword;
  const char* fields;  // after the dropped first word: 's' one word, 'd' one decimal integer
};

// Rows are indexed by LocationKeyword, so their order must match the enum. A format may hold at
// most two 's' and five 'd', the room LocationLine has.
constexpr KeywordFormat kKeywords[KeywordCount] = {
    {"ENVIRONMENT", "s"},  {"SOUNDEFX", "sd"},    {"SET_TARGET", "d"},      {"SET_SPOT", "ddddd"},
    {"SET_TRAIL", "s"},    {"SET_SOUND", "d"},    {"SET_NAME", "s"},        {"2DFILE", "sdd"},
    {"2DTRANSFILE", "ssdd"}, {"2DANIM", "sdddd"}, {"2DTRANSANIM", "sdddd"}, {"2DTRANS2ANIM", "sdddd"},
};

// Every block a script object loaded; instances share them, so they are freed from here.
void* ScriptBlocks[2 * kSceneSlots] = {};
// A slot takes at most a graphic and a mask, and object lines past the table are ignored, so two
// entries per slot are enough for one location.
int ScriptBlockCount = 0;

void KeepBlock(void* block) {
  if (block && ScriptBlockCount < 2 * kSceneSlots) ScriptBlocks[ScriptBlockCount++] = block;
}

// Files this location has loaded, by name and load kind (-1 for pictures): a file named again shares
// the block already kept, so a location holds each distinct file once.
struct SharedFile {
  char name[256];
  int kind;
  Image image;  // a picture's record, or a sprite set's block in pixels
};
// These records only borrow their pixels; ScriptBlocks is the list the blocks are freed from.
SharedFile SharedFiles[2 * kSceneSlots];
int SharedFileCount = 0;

// Data names match whatever their letter case and slash.
bool SameDataName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a == '/' ? '\\' : *a, y = *b == '/' ? '\\' : *b;
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    // Equality is tested first, so a zero in x at the next line means both names ended together.
    if (x != y) return false;
    if (!x) return true;
  }
}

// The kind is part of the key: one file named by both 2DANIM and 2DTRANSANIM is loaded twice, once
// for each load kind. The returned pointer leads into SharedFiles, and callers copy from it at
// once.
const Image* FindShared(const char* name, int kind) {
  for (int i = 0; i < SharedFileCount; ++i)
    if (SharedFiles[i].kind == kind && SameDataName(SharedFiles[i].name, name)) return &SharedFiles[i].image;
  return nullptr;
}

void RememberShared(const char* name, int kind, const Image& image) {
  // A file that is not remembered still works; it is just loaded again the next time it is named.
  if (SharedFileCount >= 2 * kSceneSlots || std::strlen(name) >= sizeof SharedFiles[0].name) return;
  SharedFile& f = SharedFiles[SharedFileCount++];
  std::strcpy(f.name, name);
  f.kind = kind;
  f.image = image;
}

// Copies at most 31 characters and terminates.
void CopyName(char* dst, const char* src) {
  size_t n = 0;
  while (n < 31 && src[n]) {
    dst[n] = src[n];
    ++n;
  }
  dst[n] = '\0';
}

// Fields common to the picture lines: no animation, no motion, a script object.
void ResetPictureFields(SceneObject& o) {
  // Name, trail link, start sound and target number are left alone, because property lines have
  // already put them into this slot.
  o.animMode = 0;
  o.fps = 0;
  o.currentFrame = 0;
  o.lastFrameTime = 0;
  o.velocityX = 0;
  o.velocityY = 0;
  o.lifetime = 0;
  o.templateSlot = 0;
}

void LoadPicture(const char* path, Image* image) {
  // A shared picture skips KeepBlock, since a block listed twice would also be freed twice.
  if (const Image* shared = FindShared(path, -1)) {
    image->pixels = shared->pixels;
    image->width = shared->width;
    image->height = shared->height;
    image->keyColour = shared->keyColour;
    return;
  }
  if (!LoadImageFile(path, image)) return;
  KeepBlock(image->pixels);
  RememberShared(path, -1, *image);
}

void LoadAnimationObject(SceneObject& o, const LocationLine& line, int loadKind, int kind) {
  uint8_t* set = nullptr;
  if (const Image* shared = FindShared(line.word[0], loadKind)) {
    set = reinterpret_cast<uint8_t*>(shared->pixels);
  } else {
    LoadAnimation(line.word[0], &set, loadKind);
    KeepBlock(set);
    Image record = {};
    // The record merely carries the set's pointer through the picture-shaped table; its width and
    // height stay 0.
    record.pixels = reinterpret_cast<uint16_t*>(set);
    RememberShared(line.word[0], loadKind, record);
  }
  o.graphic = Image{};
  o.graphic.pixels = reinterpret_cast<uint16_t*>(set);
  o.kind = kind;
  o.x = line.number[0];
  o.y = line.number[1];
  o.animMode = line.number[2];
  o.fps = line.number[3];
  o.currentFrame = 0;
  o.velocityX = 0;
  o.velocityY = 0;
  o.lifetime = 0;
  o.templateSlot = 0;
  // A moving animation is timed from now, so its first frame lasts a full period.
  o.lastFrameTime = o.animMode != 0 ? TickCount() : 0;
}

}  // namespace

int IsLocationScriptComment(const char* line) {
  // An empty line starts with the terminating zero and so counts as a comment. A line indented by
  // a tab does too, but one indented by a space does not.
  const unsigned char first = static_cast<unsigned char>(line[0]);
  return first == ';' || first == '/' || first < 32 || first >= 128;
}

int FindLocationKeyword(const char* line) {
  // Table order decides, not position in the line, and case matters: "2DFILE SET_NAME.tga 10 20"
  // is read as SET_NAME, which comes earlier in the table.
  for (int k = 0; k < KeywordCount; ++k)
    if (std::strstr(line, kKeywords[k].keyword)) return k;
  return KeywordNone;
}

int ParseLocationLine(const char* line, LocationLine* out) {
  *out = LocationLine{};
  // The keyword is filled in only after every field was read, so a refused line leaves KeywordNone
  // even if some fields were already stored.
  out->keyword = KeywordNone;
  if (IsLocationScriptComment(line)) return 0;
  const int keyword = FindLocationKeyword(line);
  if (keyword == KeywordNone) return 0;
  char first[256];
  int used = 0;
  // %n stores the characters consumed and is not counted in the result, hence the comparison with
  // 1.
  if (std::sscanf(line, "%255s%n", first, &used) != 1) return 0;
  const char* p = line + used;
  int words = 0, numbers = 0;
  // Each field starts where the last one ended: "2DFILE sun.tga 100 50" gives word[0] "sun.tga",
  // number[0] 100 and number[1] 50. Text after the last field is ignored.
  for (const char* f = kKeywords[keyword].fields; *f; ++f) {
    used = 0;
    if (*f == 's') {
      if (std::sscanf(p, "%255s%n", out->word[words], &used) != 1) return 0;
      ++words;
    } else {
      if (std::sscanf(p, "%d%n", &out->number[numbers], &used) != 1) return 0;
      ++numbers;
    }
    p += used;
  }
  out->keyword = keyword;
  return 1;
}

// The comparison relies on the 2D keywords standing last in the enum; a new property keyword
// belongs before Keyword2DFile.
int IsObjectKeyword(int keyword) { return keyword == KeywordSetSpot || keyword >= Keyword2DFile; }

// Properties go into the slot that the next object line completes, so in a script they stand
// before their object. SET_SPOT completes the slot itself and therefore moves the cursor on.
int ApplyLocationProperty(const LocationLine& line, int cursor) {
  if (cursor < 0 || cursor >= kSceneSlots) return cursor;
  SceneObject& o = SceneObjects[cursor];
  switch (line.keyword) {
    case KeywordSetTarget: o.targetNumber = line.number[0]; break;
    case KeywordSetSound: o.startSound = line.number[0]; break;
    case KeywordSetName: CopyName(o.name, line.word[0]); break;
    case KeywordSetTrail: {
      // Names are kept to 31 characters, so the searched name is cut the same way.
      char name[32];
      CopyName(name, line.word[0]);
      // The source must already be named when this line is read; a name that appears only later
      // leaves the link at 0. A parsed word is never empty, so unnamed slots cannot match.
      o.trailLink = 0;
      for (int s = 0; s < kSceneSlots; ++s) {
        if (std::strcmp(SceneObjects[s].name, name) == 0) {
          o.trailLink = static_cast<int8_t>(s + 1);
          break;
        }
      }
      break;
    }
    case KeywordSetSpot:
      o.spotSound = line.number[0];
      o.spotLeft = line.number[1];
      o.spotTop = line.number[2];
      o.spotWidth = line.number[3];
      o.spotHeight = line.number[4];
      // A kind above 0 keeps StartInstance from taking the slot as free, and Draw has no case for
      // 255.
      o.kind = 255;
      return cursor + 1;
    default: break;
  }
  return cursor;
}

int ApplyLocationLine(const LocationLine& line, int cursor) {
  // These lines need no slot, so they are handled before the cursor check and still work when the
  // table is full.
  switch (line.keyword) {
    case KeywordEnvironment: SwitchAmbience(line.word[0]); return cursor;
    case KeywordSoundEfx:
      if (line.number[0] >= 0 && line.number[0] < kEffectSlots) LoadEffect(line.word[0], line.number[0]);
      return cursor;
    default: break;
  }
  if (cursor < 0 || cursor >= kSceneSlots) return cursor;
  SceneObject& o = SceneObjects[cursor];
  switch (line.keyword) {
    case Keyword2DFile:
      LoadPicture(line.word[0], &o.graphic);
      o.kind = 0;
      o.x = line.number[0];
      o.y = line.number[1];
      ResetPictureFields(o);
      return cursor + 1;
    case Keyword2DTransFile:
      LoadPicture(line.word[0], &o.graphic);
      LoadPicture(line.word[1], &o.mask);
      o.kind = 1;
      o.x = line.number[0];
      o.y = line.number[1];
      ResetPictureFields(o);
      return cursor + 1;
    // The load kinds 0, 2 and 3 equal the draw modes that Draw picks for object kinds 2, 3 and 4;
    // keep the two in step.
    case Keyword2DAnim: LoadAnimationObject(o, line, 0, 2); return cursor + 1;
    case Keyword2DTransAnim: LoadAnimationObject(o, line, 2, 3); return cursor + 1;
    case Keyword2DTrans2Anim: LoadAnimationObject(o, line, 3, 4); return cursor + 1;
    default: return ApplyLocationProperty(line, cursor);
  }
}

int ReadLocationScript(const char* path) {
  DataFile* file = OpenDataFile(path, "rb");
  if (!file) return 0;
  char buffer[256];
  LocationLine line;
  int cursor = 0;
  while (ReadScriptLine(buffer, sizeof buffer, file)) {
    // A refused line leaves the cursor where it is, so the result equals the number of object
    // lines accepted.
    if (ParseLocationLine(buffer, &line)) cursor = ApplyLocationLine(line, cursor);
  }
  CloseDataFile(file);
  return cursor;
}

void SwitchAmbience(const char* name) {
  char path[320];
  // The folder part is 18 characters and a script word at most 255, so the path fits in the
  // buffer.
  std::snprintf(path, sizeof path, "data\\sounds\\envir\\%s", name);
  // Tested before the pause, so a missing file does not interrupt the streams.
  if (FileSize(path) == 0) return;
  PauseStreams();
  StartPlacedTrack(PlaceStreamTrack(path, 1), 1);
  ServiceStream(1);
  SetStreamVolume(EnvironmentLevel, EnvironmentLevel, 1);
  SetStreamPan(EnvironmentLevel, EnvironmentLevel, 1);
  ResumeStreams();
}

void FreeLocationScriptBlocks() {
  // Both counts must drop together with the blocks: a shared entry left over would hand the next
  // location a pointer to freed memory.
  for (int i = 0; i < ScriptBlockCount; ++i) FreeBlock(&ScriptBlocks[i]);
  ScriptBlockCount = 0;
  SharedFileCount = 0;
}
