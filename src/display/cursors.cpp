// Mouse cursors: loading the shapes, choosing sets and shapes, drawing the current frame.
#include "display/cursors.h"

#include <cstdio>
#include <cstring>

#include "gfx/blitters.h"
#include "gfx/screen.h"
#include "gfx/sprites.h"
#include "shell/app.h"
#include "shell/blocks.h"
#include "shell/input.h"
#include "shell/ticks.h"

// Loads cursor pictures in colour and alpha pairs and draws the selected shape over the frame.
// Loading packs each alpha file into the colour frame before it, and the packed flag then tells
// DrawCursor which blitter to use. ClearCursorShapes forgets pixel pointers without freeing them,
// so it belongs before a load, while FreeAllCursors releases loaded shapes. Choosing a set changes
// only NormalCursor and PressedCursor; the drawn shape changes when one of them is passed to
// SelectCursor.
CursorShape CursorShapes[kCursorShapes];
int NormalCursor = 0;
int PressedCursor = 4;
int CursorSetIndex = 0;
const int CursorSets[3][2] = {{0, 4}, {1, 5}, {2, 6}};

namespace {

constexpr uint32_t kCursorStepMs = 125;
const char* const kShapeStems[kCursorShapes] = {"cursor", "arcur",  "strcur", "cursor", "select", "ardn",
                                                 "strdn",  "cursor", "cursor", "cursor", "cursor", "cursor"};
constexpr int kFilesPerShape = 2;

int CurrentShape = 0;
uint32_t LastStep = 0;

}  // namespace

void ClearCursorShapes() {
  std::memset(CursorShapes, 0, sizeof CursorShapes);
  CurrentShape = 0;
}

void FreeCursorShape(int shape) {
  if (shape < 0 || shape >= kCursorShapes) return;
  for (int k = 0; k < 8; k++) {
    FreeBlock(&CursorShapes[shape].frames[k].pixels);
    CursorShapes[shape].packed[k] = 0;
  }
}

void LoadCursorShape(int shape, int count, const char* stem) {
  if (shape < 0 || shape >= kCursorShapes) return;
  if (count > 8) count = 8;
  if (count < 0) count = 0;
  CursorShape& s = CursorShapes[shape];
  for (int k = 0; k < count; k++) {
    Image& frame = s.frames[k];
    FreeBlock(&frame.pixels);
    s.packed[k] = 0;
    char name[256];
    std::snprintf(name, sizeof name, "data\\cursors\\%s%02d.tga", stem, k + 1);
    // A missing file leaves the packed flag at 0; if it is the colour half, the alpha that follows
    // has nothing to attach to and is simply kept in its own frame.
    if (ImageFileSize(name) == 0) continue;
    LoadImageFile(name, &frame);
    // Files 01 and 02 are k = 0 and k = 1, so the pair is joined on the second pass, once both
    // pictures are in memory.
    if ((k & 1) && frame.pixels && s.frames[k - 1].pixels && !s.packed[k - 1]) {
      AttachAlpha(&s.frames[k - 1], &frame);
      s.packed[k - 1] = 1;
    }
  }
  s.frameCount = count;
  CursorShapes[CurrentShape].currentFrame = 0;
}

void LoadAllCursors() {
  for (int shape = 0; shape < kCursorShapes; shape++) LoadCursorShape(shape, kFilesPerShape, kShapeStems[shape]);
}

void FreeAllCursors() {
  for (int shape = 0; shape < kCursorShapes; shape++) FreeCursorShape(shape);
}

void UseCursorSet(int index) {
  if (index < 0 || index > 2) index = 0;
  CursorSetIndex = index;
  NormalCursor = CursorSets[index][0];
  PressedCursor = CursorSets[index][1];
}

void NextCursorSet() { UseCursorSet(CursorSetIndex >= 2 ? 0 : CursorSetIndex + 1); }

void SelectCursor(int shape) {
  if (!IsWindowActive()) return;
  if (shape >= 0 && shape < kCursorShapes) CurrentShape = shape;
  DispatchWaitingMessages();
  if (QuitRequest) ExitProgram();
}

int CurrentCursorShape() { return CurrentShape; }

void DrawCursor() {
  SetClipRect(0, 0, Screen.width, Screen.height);
  CursorShape& s = CursorShapes[CurrentShape];
  if (s.currentFrame < 0 || s.currentFrame >= 8) s.currentFrame = 0;
  Image& frame = s.frames[s.currentFrame];
  if (frame.pixels) {
    int x = MouseState.latestX - frame.width / 2, y = MouseState.latestY - frame.height / 2;
    if (s.packed[s.currentFrame])
      DrawAlphaImage(&frame, x, y);
    else
      DrawImageKeyed(&frame, x, y);  // a colour frame whose alpha file is missing
  }
  uint32_t now = TickCount();
  // The unsigned difference stays correct when the 32-bit tick value wraps. However long the gap,
  // a draw advances by one step at most.
  if (now - LastStep > kCursorStepMs) {
    s.currentFrame += 2;
    // Stepping by 2 skips the alpha frames. With two files per shape, 0 + 2 reaches frameCount and
    // returns to 0, so such a cursor stands still.
    if (s.currentFrame >= s.frameCount) s.currentFrame = 0;
    LastStep = now;
  }
}
