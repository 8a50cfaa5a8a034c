// Key play of the menus: the controls a screen draws each frame, a focus the arrows move over them, Enter acting.
#pragma once

#include "shell/key_focus.h"

// The focus of one screen (the panel, a picker), kept by the screen. Controls join it in the
// order they are drawn each frame; the focus is their index.
struct KeyScreen {
  static constexpr int kMaxControls = 96;
  struct Box {
    int left, top, right, bottom;
  };
  const char* title = nullptr;  // said when the screen opens: "Options"
  int focused = -1;             // -1 until the first frame placed it on the first control
  int first = 0;                // the control the focus starts on
  int count = 0;                // controls drawn so far this frame
  Box boxes[kMaxControls] = {};
  bool sayFocused = false;      // the focused control says itself when it is next drawn
  bool sayTitle = false;        // and the title before it
  int actOn = -1;               // the control Enter acts on this frame, -1 none
  bool acted = false;           // the control drawn last is the one Enter acted on
  FocusKeys keys;
};

// Readies `s` for a new showing titled `title`: the focus goes to its first control, and the
// first frame says the title and that control in one utterance ("Options. Start New Game").
void OpenKeyScreen(KeyScreen& s, const char* title);
// The player is back on `s` from a screen over it (a picker): its next frame says the title and
// the focused control again.
void ReturnToKeyScreen(KeyScreen& s);
// Starts a frame of `s`: reads the frame's keys (ReadFocusKeys) and makes `s` the screen the
// controls drawn next join. S says the title and the focused control again.
void BeginKeyScreen(KeyScreen& s);
// The next control drawn is the one the focus starts on (by default the first one drawn).
void KeyControlIsFirst();
enum KeyControlResult : int { KeyActed = 1, KeyFocused = 2 };
// A control of the current screen drawn this frame in the inclusive rectangle, said as `label`
// when the focus comes to it. Returns KeyActed when Enter or Space acts on it in this frame and
// KeyFocused while it has the focus and the mark shows (so it may look as under the pointer);
// 0 when no screen is begun or the screen holds kMaxControls already.
int KeyControl(int left, int top, int right, int bottom, const char* label);
// The control that acted in this frame (KeyActed) says `text` now, what its action made of it,
// instead of its label in the next frame: a control whose label the action changes (a pointer
// preview that then shows another style) says what was done. Nothing when none acted this frame.
void KeyControlSays(const char* text);
// The up (-1) or down (+1) arrow this frame's keys give the current screen; 0 for none, while
// the mark only came to show, or when no screen is begun.
int CurrentScreenArrowDy();
// Ends the frame of `s`: an arrow moves the focus to the nearest control that way (Left and
// Right within the controls beside it, Up and Down to the nearest row, then the nearest across;
// at an edge the focus stays and says itself again); the mark is drawn around the focused control
// while it shows. The next frame's controls join no screen until one is begun.
void EndKeyScreen(KeyScreen& s);
