// Stream rows: two double-buffered streams of KVAG sound on channels 16 and 17, once or looping without a gap.
#pragma once
#include <cstdint>

#include "shell/data_files.h"
#include "sound/kvag.h"

constexpr int kStreamRows = 2;
constexpr uint32_t kStreamBufferBytes = 65536;  // two halves of 32768 bytes
constexpr uint32_t kStreamHalfBytes = 32768;

enum class StreamActivity : int32_t { Idle = 0, Playing = 1, Paused = 2 };
enum class StreamPhase : int32_t { FillFirstHalf = 0, FillSecondHalf = 1, StartLooping = 3 };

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

extern SoundStream SoundStreams[kStreamRows];
extern const int StreamRowChannel[kStreamRows];  // 16, 17

// Loads the sound at path into the row and schedules its start at the next ServiceStream; a
// missing, empty or unplayable file leaves the row Idle.
void StartStream(const char* path, int row);
// As StartStream, but at the end of its data the row goes on from the start of the sound in the
// same frame of output, without a gap, for as long as the file at path keeps the size and
// modification time it had when it was loaded (checked at each end of the data, the file not
// read); when it has changed or gone, the row ends with its data as StartStream's does.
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
// Frees the row's source block.
void CloseStreamSource(int row);
// Volume from the mean of the levels on the row's buffers; nothing on a Free channel.
void SetStreamVolume(int rightLevel, int leftLevel, int row);
// Pan from the levels; a stereo stream's two buffers get pan + 1000 and pan - 1000.
void SetStreamPan(int rightLevel, int leftLevel, int row);
