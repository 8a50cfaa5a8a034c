// Sound channels: 16 effect channels and 2 stream rows on the platform's sound buffers.
#pragma once
#include <cstdint>

#include "shell/data_files.h"
#include "sound/kvag.h"

struct SoundBuffer;

constexpr int kEffectChannels = 16;
constexpr int kSoundChannels = 18;
constexpr int kStreamRows = 2;
constexpr uint32_t kStreamBufferBytes = 65536;  // two halves of 32768 bytes
constexpr uint32_t kStreamHalfBytes = 32768;

enum class ChannelState : uint8_t { Free = 0, Stream = 1, Effect = 2 };
enum class StreamActivity : int32_t { Idle = 0, Playing = 1, Paused = 2 };
enum class StreamPhase : int32_t { FillFirstHalf = 0, FillSecondHalf = 1, StartLooping = 3 };

struct SoundChannel {
  ChannelState state;
  SoundBuffer* mainBuffer;   // mono sound, or the high-nibble channel of a stereo one
  SoundBuffer* pairBuffer;   // the low-nibble channel; always made on stream channels
  uint32_t baseRate;         // Hz the buffers were made with; pitch scales it
};

struct SoundStream {
  StreamActivity activity;
  StreamPhase phase;
  int32_t loop;              // 1 once started: the buffers play looping (resumed so too)
  uint32_t consumed;         // source bytes decoded so far
  uint32_t total;            // source bytes in the sound
  uint32_t endMark;          // buffer byte at which playback ends; 65536 until the last data is decoded
  uint8_t* source;           // the whole file in one block, owned by the row
  const uint8_t* read;       // next source byte
  int32_t stereo;
  AdpcmState decoder[2];     // high-nibble channel, low-nibble channel
  int32_t halfLength;        // source bytes per half: 8192 mono, 16384 stereo
  int32_t finalHalfEntered;  // the cursor has reached the half that holds the last data
  int32_t loopsAtEnd;        // at the end of its data the row goes on from the start of the file
  FileStamp sourceStamp;     // the version of the file the source holds
  char path[256];            // that file, checked again at each loop point; empty for a sound held in memory
};

extern uint8_t SoundInitialised;
extern SoundChannel SoundChannels[kSoundChannels];
extern SoundStream SoundStreams[kStreamRows];
extern const int StreamRowChannel[kStreamRows];  // 16, 17

// Opens the sound device; on failure shows "Sound System Not Initialized" and leaves sound off.
// On success clears every channel and stream and sets SoundInitialised.
void SoundInit();
// Stops and releases every stream and channel, closes the device and clears SoundInitialised.
void SoundShutdown();
// Per-frame service: reaps ended effects, then services stream rows 0 and 1.
void SoundUpdate();
// 1 while the channel's main buffer plays (and always 1 when sound is off or the number is bad).
int IsChannelBusy(int channel);
// Decodes a whole block into new buffers on effect channel 0..15 and plays it with the levels
// (0..16384) and pitch (1/1024 units); nothing when sound is off, the window is inactive or the
// channel is busy. loop != 0 plays looping.
void PlaySoundBlock(const SoundBlock* block, int channel, int rightLevel, int leftLevel, int pitch, int loop);
// Stops and releases the channel's buffers and sets it Free.
void ReleaseChannel(int channel);
// Start the channel's buffers once / looping; nothing on a Free channel.
void PlayChannel(int channel);
void PlayChannelLooped(int channel);
// Pan from the two levels (pair buffer gets pan - 1000, main pan + 1000 when present).
void SetChannelPan(int rightLevel, int leftLevel, int channel);
// Volume from the larger level on both buffers; nothing on a Free channel.
void SetChannelVolume(int rightLevel, int leftLevel, int channel);
// Frequency = base rate x pitch / 1024 (truncated) on both buffers.
void SetChannelPitch(int pitch, int channel);
// Loads the sound at path into the row and schedules its start at the next ServiceStream; a
// missing, empty or unplayable file leaves the row Idle.
void StartStream(const char* path, int row);
// As StartStream, but at the end of its data the row goes on from the start of the sound in the
// same frame of output, without a gap, for as long as the file at path still holds the same
// bytes; when the file has changed or gone, the row ends with its data as StartStream's does.
void StartLoopingStream(const char* path, int row);
// As StartLoopingStream, from a sound held in memory (a block as LoadSoundFile makes): the row
// owns `block` from here on and frees it as it frees a loaded source; having no file, it goes
// round the sound until it is stopped. Null leaves the row Idle.
void StartLoopingStreamFromBlock(SoundBlock* block, int row);
// Decodes `bytes` source bytes of the row from its read pointer into mainOut (and pairOut for
// stereo), advancing the read pointer and the row's decoder states; returns the bytes consumed.
uint32_t DecodeStreamChunk(int row, int16_t* mainOut, int16_t* pairOut, uint32_t bytes);
// Starts a scheduled row, refills the half not being played, stops the row at the end of its data.
void ServiceStream(int row);
// Bit r set when row r's channel has a main buffer and the row is not Idle.
int GetStreamStatusBits();
// Stops the buffers of playing rows (cursor kept) and marks them Paused.
void PauseStreams();
// Restarts Paused rows: looping rows become Playing, one-half rows play out once and go Idle.
void ResumeStreams();
// Stops a row that is not Idle, frees its source and marks its channel Free (buffers kept).
void StopStream(int row);
void StopAllStreams();
// Stops and releases both stream channels' buffers and frees their sources.
void ReleaseStreams();
// ReleaseChannel on every non-Free effect channel.
void ReleaseEffectChannels();
// Frees the row's source block.
void CloseStreamSource(int row);
// Volume from the mean of the levels on the row's buffers; nothing on a Free channel.
void SetStreamVolume(int rightLevel, int leftLevel, int row);
// Pan from the levels; a stereo stream's two buffers get pan + 1000 and pan - 1000.
void SetStreamPan(int rightLevel, int leftLevel, int row);
// The buffer volume (hundredths of a dB, -9998..0) for a level 0..16384.
int LevelToAttenuation(int level);
// The buffer pan for two levels (may lie outside -10000..10000, which the buffer rejects).
int LevelsToPan(int rightLevel, int leftLevel);
