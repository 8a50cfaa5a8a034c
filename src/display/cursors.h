// Mouse cursors: twelve shapes of packed-alpha frames, three selectable sets, drawn before each present.
#pragma once
#include "gfx/image.h"

constexpr int kCursorShapes = 12;
struct CursorShape {
  Image frames[8];   // even frames packed with the following odd frame as alpha; odd frames keep the alpha
  int packed[8];     // 1 when frames[k] holds packed-alpha pixels
  int frameCount;
  int currentFrame;
};
extern CursorShape CursorShapes[kCursorShapes];
extern int NormalCursor;
extern int PressedCursor;
extern int CursorSetIndex;        // 0 to 2
extern const int CursorSets[3][2]; // (normal, pressed) per set

// Empties the shape table without freeing (at window creation, before LoadAllCursors).
void ClearCursorShapes();
// Loads files "data\\cursors\\<stem>NN.tga" for NN = 1..count into the shape's frames; each odd
// frame becomes the alpha of the frame before it. Missing files leave their frames empty, silently.
void LoadCursorShape(int shape, int count, const char* stem);
// Frees the frames of one shape.
void FreeCursorShape(int shape);
// Loads all 12 shapes from the fixed stem table.
void LoadAllCursors();
// Frees all 12 shapes.
void FreeAllCursors();
// Moves to the next set (2 wraps to 0) and sets NormalCursor and PressedCursor from it.
void NextCursorSet();
// Makes set `index` (0 to 2) current (the options panel's cursor chooser).
void UseCursorSet(int index);
// When the window is active: make `shape` current, dispatch waiting messages and end the program
// on QuitRequest. With the window in the background: nothing at all.
void SelectCursor(int shape);
// The shape last selected.
int CurrentCursorShape();
// Draws the current frame centred on the latest pointer position, bounded by the whole Screen, and
// steps the animation by 2 frames when more than 125 ms passed since the last step.
void DrawCursor();
