// Sound device and sound buffers: 16-bit mono PCM buffers that the backend mixes in software.
#pragma once
#include <cstdint>

// One buffer of 16-bit mono PCM at a rate, with its play state, cursor and settings.
struct SoundBuffer;

constexpr uint32_t kSoundStatusPlaying = 1;  // status bit while the buffer sounds
constexpr int32_t kSoundVolumeMin = -10000;  // hundredths of a decibel; -10000 is silence
constexpr int32_t kSoundVolumeMax = 0;
constexpr int32_t kSoundPanLeft = -10000;    // right channel 100 dB down
constexpr int32_t kSoundPanRight = 10000;    // left channel 100 dB down
constexpr uint32_t kSoundFrequencyMin = 100;
constexpr uint32_t kSoundFrequencyMax = 200000;
constexpr uint32_t kSoundBufferMaxBytes = 0x0FFFFFFF;
constexpr int kSoundBufferSlots = 64;        // buffers alive at once

// Opens the backend's output device and starts mixing; 1 on success, 0 when there is no
// device (the program then runs silent). Opening an open device returns 1.
int SoundDeviceOpen();
// Stops output and releases every buffer still alive. Harmless when not open.
void SoundDeviceClose();
// 1 while the device is open.
int SoundDeviceIsOpen();

// A silent, stopped buffer of `bytes` (even, 2..kSoundBufferMaxBytes) at `rate` Hz (100..200000),
// volume 0, pan 0, cursor 0; null when the device is closed, a value is out of range or all
// kSoundBufferSlots are taken.
SoundBuffer* CreateSoundBuffer(uint32_t bytes, uint32_t rate);
// Stops and frees the buffer; null is ignored.
void ReleaseSoundBuffer(SoundBuffer* buffer);

// Locks `bytes` (1..buffer size) from byte `offset` (below the buffer size) for writing. The
// first region runs to the end of the buffer at most; when the range wraps, the second region
// holds the rest from offset 0 (else it is null with length 0). Returns 1, or 0 on bad arguments.
int LockSoundBuffer(SoundBuffer* buffer, uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
                    void** region2, uint32_t* bytes2);
// Hands the regions of the last lock back; what was written there is heard from now on. 1 on success.
int UnlockSoundBuffer(SoundBuffer* buffer, void* region1, uint32_t bytes1, void* region2, uint32_t bytes2);

// Starts (or keeps) playing from the cursor; looping != 0 wraps to 0 at the end forever, else
// the buffer stops at its end and the cursor returns to 0. 1 on success.
int PlaySoundBuffer(SoundBuffer* buffer, int looping);
// Stops playing; the cursor stays where it is. 1 on success.
int StopSoundBuffer(SoundBuffer* buffer);
// Streaming mode (off when made): while on, every sample that has been played is silenced until
// it is written again, so a looping buffer whose writer falls behind plays silence, never old
// data. 1 on success.
int SetSoundBufferStreaming(SoundBuffer* buffer, int on);
// Moves the play cursor to a byte offset (rounded down to a sample) below the size; 1 on success.
int SetSoundBufferPosition(SoundBuffer* buffer, uint32_t byteOffset);
// The play cursor as a byte offset; 1 on success.
int GetSoundBufferPosition(SoundBuffer* buffer, uint32_t* byteOffset);
// Status bits (kSoundStatusPlaying); 1 on success.
int GetSoundBufferStatus(SoundBuffer* buffer, uint32_t* status);

// Setters return 1, or 0 for a value outside its range, which leaves the old setting in place.
int SetSoundBufferVolume(SoundBuffer* buffer, int32_t hundredthsOfDb);  // -10000..0
int SetSoundBufferPan(SoundBuffer* buffer, int32_t pan);                // -10000..10000, positive = right
int SetSoundBufferFrequency(SoundBuffer* buffer, uint32_t hz);          // 100..200000
// Getters return 1 and the current setting.
int GetSoundBufferVolume(SoundBuffer* buffer, int32_t* hundredthsOfDb);
int GetSoundBufferPan(SoundBuffer* buffer, int32_t* pan);
int GetSoundBufferFrequency(SoundBuffer* buffer, uint32_t* hz);
