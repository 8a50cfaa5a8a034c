// The program's one pseudo-random generator (shared by shuffling and the scene's trail jitter).
#pragma once
#include <cstdint>

extern uint32_t RandomState;
// Sets the generator state.
void SeedRandom(uint32_t seed);
// state = state * 214013 + 2531011; returns bits 16 to 30 of the new state (0 to 32767).
int NextRandom();
