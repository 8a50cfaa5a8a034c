// Mouse cursors: twelve shapes of packed-alpha frames, three selectable sets, drawn before each present.
#pragma once
#include "gfx/image.h"

constexpr int kCursorShapes = 12;
struct CursorShape {
  Image frames[8];
  int frameCount;
  int currentFrame;
};
extern CursorShape CursorShapes[kCursorShapes];
extern int NormalCursor;
extern int PressedCursor;
extern int CursorSetIndex;        // 0 to 2
extern const int CursorSets[3][2]; // (normal, pressed) per set

void ClearCursorShapes();
void LoadAllCursors();
void FreeAllCursors();
void NextCursorSet();
// Makes set `index` current (the options panel's cursor chooser).
void UseCursorSet(int index);
// When the window is active: make `shape` current and dispatch waiting messages (may exit).
void SelectCursor(int shape);
int CurrentCursorShape();
void DrawCursor();
