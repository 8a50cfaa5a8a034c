// What the effect channels and the stream rows share: a buffer's playing status, stops, whole-buffer writes and release.
#pragma once
#include <cstdint>

struct SoundBuffer;

// 1 while the buffer plays; *ok is 0 when its status cannot be read.
int BufferPlaying(SoundBuffer* b, int* ok);
// Stops the buffer when its status can be read.
void StopIfKnown(SoundBuffer* b);
// Copies `bytes` from source into the buffer from offset 0 through a lock.
void WriteChannelBuffer(SoundBuffer* buffer, const void* source, uint32_t bytes);
// Stops and releases *b and clears it; nothing when it is null.
void ReleaseBuffer(SoundBuffer** b);
