// The face layout table: the built-in piece names per card position and its reset.
#pragma once
#include "cards/cards.h"

// The layout every run starts from (FaceLayout is a copy of it until a deck script overwrites entries).
extern const char kBuiltInFaceLayout[kCardCount][5][32];
// Copies the built-in layout over FaceLayout.
void ResetFaceLayout();
