// Stream rows: two double-buffered streams on channels 16 and 17, refilled half by half as they play, looping without a gap.
#include <cstdio>
#include <cstring>

#include "platform/sound_device.h"
#include "shell/blocks.h"
#include "shell/data_files.h"
#include "sound/channel_buffers.h"
#include "sound/channels.h"

SoundStream SoundStreams[kStreamRows];
const int StreamRowChannel[kStreamRows] = {16, 17};

namespace {

using CS = ChannelState;
using SA = StreamActivity;
using SP = StreamPhase;

constexpr int kStagingSamples = kStreamBufferBytes / 2;
constexpr int kHalfSamples = kStagingSamples / 2;
constexpr uint32_t kDefaultStreamRate = 22050;

// PCM staging per row: one area for the main buffer, one for the pair buffer.
int16_t StagingMain[kStreamRows][kStagingSamples];
int16_t StagingPair[kStreamRows][kStagingSamples];

bool ValidRow(int r) { return r >= 0 && r < kStreamRows; }

// Makes (or resets) the row's channel buffers at a rate. 0, and a rate the buffers cannot play
// (outside 100..200000 Hz), is 22050 Hz: such a stream plays at the stream default rather than at
// whatever rate the buffers had before, and its keeper does not reload it every frame.
void PrepareStreamChannel(int row, uint32_t rate) {
  if (rate < kSoundFrequencyMin || rate > kSoundFrequencyMax) rate = kDefaultStreamRate;
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  if (ch.mainBuffer) {
    StopIfKnown(ch.mainBuffer);
    SetSoundBufferFrequency(ch.mainBuffer, rate);
    std::memset(StagingMain[row], 0, sizeof StagingMain[row]);
    WriteChannelBuffer(ch.mainBuffer, StagingMain[row], kStreamBufferBytes);
    if (ch.pairBuffer) {
      StopIfKnown(ch.pairBuffer);
      SetSoundBufferFrequency(ch.pairBuffer, rate);
      std::memset(StagingPair[row], 0, sizeof StagingPair[row]);
      WriteChannelBuffer(ch.pairBuffer, StagingPair[row], kStreamBufferBytes);
    }
    ch.state = CS::Stream;
    ch.baseRate = rate;
    SetStreamVolume(16384, 16384, row);
    return;
  }
  ch.state = CS::Free;
  ch.mainBuffer = CreateSoundBuffer(kStreamBufferBytes, rate);
  if (!ch.mainBuffer) return;
  ch.state = CS::Stream;
  ch.baseRate = rate;
  ch.pairBuffer = CreateSoundBuffer(kStreamBufferBytes, rate);
  // What a stream has played is silenced, so a late refill is heard as silence, not as a repeat.
  SetSoundBufferStreaming(ch.mainBuffer, 1);
  if (ch.pairBuffer) SetSoundBufferStreaming(ch.pairBuffer, 1);
}

// Copies `bytes` from source into the buffer at `offset` through a lock.
void WriteBufferRange(SoundBuffer* buffer, const int16_t* source, uint32_t offset, uint32_t bytes) {
  void *r1, *r2;
  uint32_t n1, n2;
  if (!LockSoundBuffer(buffer, offset, bytes, &r1, &n1, &r2, &n2)) return;
  std::memcpy(r1, reinterpret_cast<const uint8_t*>(source) + offset, n1);
  if (r2) std::memcpy(r2, source, n2);
  UnlockSoundBuffer(buffer, r1, n1, r2, n2);
}

// Writes the staging areas of the row into its buffers (the pair only for stereo).
void WriteStreamBuffers(int row) {
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  WriteChannelBuffer(ch.mainBuffer, StagingMain[row], kStreamBufferBytes);
  if (SoundStreams[row].stereo && ch.pairBuffer)
    WriteChannelBuffer(ch.pairBuffer, StagingPair[row], kStreamBufferBytes);
}

// Writes one half of the staging areas into the buffers. The half being played is never
// rewritten: the buffers have silenced what they played, and that must stay silent.
void WriteStreamHalf(int row, int half) {
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  const uint32_t offset = half ? kStreamHalfBytes : 0;
  WriteBufferRange(ch.mainBuffer, StagingMain[row], offset, kStreamHalfBytes);
  if (SoundStreams[row].stereo && ch.pairBuffer) WriteBufferRange(ch.pairBuffer, StagingPair[row], offset, kStreamHalfBytes);
}

// Rewinds a looping row to the start of its sound while its file is the version it loaded
// (checked on disk only when `check` is set; a sound held in memory has no file and always
// goes round); false (nothing changed) for a row that plays once or whose file has changed or
// gone. The file is told by its stamp, size and modification time, and never read here: a
// changed file ends the row, and its keeper loads the file anew.
bool RewindStreamSource(int row, bool check) {
  SoundStream& s = SoundStreams[row];
  if (!s.loopsAtEnd || !s.source || s.total == 0) return false;
  if (check && s.path[0] && !SameFileVersion(s.sourceStamp, StampFile(s.path))) return false;
  s.read = s.source + kKvagHeaderSize;
  s.decoder[0] = s.decoder[1] = AdpcmState{0, 0};
  s.consumed = 0;
  return true;
}

// Source bytes that decode to `samples` samples per buffer.
uint32_t SourceBytesFor(const SoundStream& s, uint32_t samples) { return s.stereo ? samples : samples / 2; }

// Fills a whole half of a looping row from its read pointer, going on from the start of the
// sound at each end of its data; the file is checked on disk once per half, so a tiny sound
// that goes round many times costs one check. Returns the samples filled: fewer than a half only
// when the row could not rewind (its data then ends there, and consumed equals total).
uint32_t DecodeLoopingHalf(int row, int16_t* main, int16_t* pair) {
  SoundStream& s = SoundStreams[row];
  uint32_t filled = 0;
  bool checked = false;
  auto rewind = [&] {
    const bool ok = RewindStreamSource(row, !checked);
    checked = true;
    return ok;
  };
  while (filled < static_cast<uint32_t>(kHalfSamples)) {
    if (s.consumed >= s.total && !rewind()) break;
    uint32_t bytes = SourceBytesFor(s, kHalfSamples - filled);
    if (bytes > s.total - s.consumed) bytes = s.total - s.consumed;
    if (bytes == 0) break;
    const uint32_t got = DecodeStreamChunk(row, main + filled, pair + filled, bytes);
    if (got == 0) break;
    s.consumed += got;
    filled += s.stereo ? got : got * 2;
  }
  // Data that ends with the half rewinds now, so that consumed = total keeps meaning "ended".
  if (s.consumed >= s.total && filled == static_cast<uint32_t>(kHalfSamples)) rewind();
  return filled;
}

void SetStreamPositionZero(int row) {
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  SetSoundBufferPosition(ch.mainBuffer, 0);
  if (SoundStreams[row].stereo && ch.pairBuffer) SetSoundBufferPosition(ch.pairBuffer, 0);
}

void StopStreamBuffers(int row) {
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  StopSoundBuffer(ch.mainBuffer);
  if (ch.pairBuffer) StopSoundBuffer(ch.pairBuffer);
}

// PCM bytes that `sourceBytes` of the row's data decode to in one buffer.
uint32_t PcmBytes(const SoundStream& s, uint32_t sourceBytes) { return s.stereo ? sourceBytes * 2 : sourceBytes * 4; }

// Refills half 0 or 1 of the staging areas and the buffers; flips the phase.
void RefillHalf(int row, int half) {
  SoundStream& s = SoundStreams[row];
  int16_t* main = StagingMain[row] + half * kHalfSamples;
  int16_t* pair = StagingPair[row] + half * kHalfSamples;
  const uint32_t half32 = static_cast<uint32_t>(s.halfLength);
  if (s.loopsAtEnd) {
    const uint32_t filled = DecodeLoopingHalf(row, main, pair);
    if (filled < static_cast<uint32_t>(kHalfSamples)) {
      // The file has changed or gone: the data ends here and the row stops after it.
      std::memset(main + filled, 0, (kHalfSamples - filled) * sizeof(int16_t));
      std::memset(pair + filled, 0, (kHalfSamples - filled) * sizeof(int16_t));
      s.endMark = filled * 2 + (half ? kStreamHalfBytes : 0);
      s.finalHalfEntered = 0;
    } else if (s.consumed >= s.total) {
      // Filled to the brim, but the next lap cannot follow: the row ends with this half.
      s.endMark = half ? kStreamBufferBytes : kStreamHalfBytes;
      s.finalHalfEntered = 0;
    }
  } else if (s.consumed + half32 < s.total) {
    s.consumed += DecodeStreamChunk(row, main, pair, half32);
  } else {
    std::memset(main, 0, kHalfSamples * sizeof(int16_t));
    std::memset(pair, 0, kHalfSamples * sizeof(int16_t));
    const uint32_t remaining = s.total - s.consumed;
    DecodeStreamChunk(row, main, pair, remaining);
    // The end mark is where the decoded data ends in the buffer.
    s.endMark = PcmBytes(s, remaining) + (half ? kStreamHalfBytes : 0);
    s.consumed = s.total;
    s.finalHalfEntered = 0;
  }
  WriteStreamHalf(row, half);
  s.phase = s.phase == SP::FillFirstHalf ? SP::FillSecondHalf : SP::FillFirstHalf;
}

void StartStreamFrom(const char* path, int row, int loops);
void ResetStreamRow(int row);
void StartStreamSource(int row, int loops);

void StopRowAtEnd(int row) {
  SoundStreams[row].activity = SA::Idle;
  StopStreamBuffers(row);
}

}  // namespace

void SetStreamVolume(int rightLevel, int leftLevel, int row) {
  if (!SoundInitialised || !ValidRow(row)) return;
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  if (ch.state == CS::Free) return;
  const int volume = LevelToAttenuation((rightLevel + leftLevel) / 2);
  if (ch.mainBuffer) SetSoundBufferVolume(ch.mainBuffer, volume);
  if (ch.pairBuffer) SetSoundBufferVolume(ch.pairBuffer, volume);
}

void SetStreamPan(int rightLevel, int leftLevel, int row) {
  if (!SoundInitialised || !ValidRow(row)) return;
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  if (!ch.mainBuffer) return;
  const int pan = LevelsToPan(rightLevel, leftLevel);
  if (ch.pairBuffer && SoundStreams[row].stereo) {
    SetSoundBufferPan(ch.mainBuffer, pan + 1000);
    SetSoundBufferPan(ch.pairBuffer, pan - 1000);
  } else {
    SetSoundBufferPan(ch.mainBuffer, pan);
  }
}

void CloseStreamSource(int row) {
  if (!ValidRow(row)) return;
  SoundStream& s = SoundStreams[row];
  if (s.source) FreeBlock(&s.source);
  s.read = nullptr;
}

void StartStream(const char* path, int row) { StartStreamFrom(path, row, 0); }

void StartLoopingStream(const char* path, int row) { StartStreamFrom(path, row, 1); }

void StartLoopingStreamFromBlock(SoundBlock* block, int row) {
  if (!SoundInitialised || !ValidRow(row)) {
    FreeBlock(&block);
    return;
  }
  SoundStream& s = SoundStreams[row];
  ResetStreamRow(row);
  if (!block) return;
  s.source = block;
  s.path[0] = 0;
  s.sourceStamp = FileStamp{};
  StartStreamSource(row, 1);
}

namespace {

// Stops the row and frees its source, making its buffers when it has none.
void ResetStreamRow(int row) {
  SoundStream& s = SoundStreams[row];
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  CloseStreamSource(row);
  s.activity = SA::Idle;
  if (ch.mainBuffer) {
    StopIfKnown(ch.mainBuffer);
    if (ch.pairBuffer) StopSoundBuffer(ch.pairBuffer);
  } else {
    PrepareStreamChannel(row, kDefaultStreamRate);
  }
  s.loopsAtEnd = 0;
}

// Starts the row on the source block it now owns (s.source, s.path and s.sourceStamp set).
void StartStreamSource(int row, int loops) {
  SoundStream& s = SoundStreams[row];
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  s.loopsAtEnd = loops;
  s.read = s.source + kKvagHeaderSize;
  const KvagHeader h = ReadKvagHeader(s.source);
  s.total = h.dataLength;
  s.stereo = h.stereo;
  PrepareStreamChannel(row, h.rate);
  // Without buffers the row cannot play: it stays Idle.
  if (!ch.mainBuffer || (s.stereo && !ch.pairBuffer)) {
    CloseStreamSource(row);
    return;
  }
  if (s.total == 0) return;
  s.endMark = kStreamBufferBytes;
  s.finalHalfEntered = 0;
  SetStreamPositionZero(row);
  s.decoder[0] = s.decoder[1] = AdpcmState{0, 0};
  s.halfLength = (s.stereo + 1) << 13;
  // A sound that fits in one half starts like a long one whose last data lies in the first half:
  // the buffers loop, and ServiceStream stops the row once the cursor has passed the data's end,
  // so the sound plays through once before its keeper starts it again.
  const uint32_t half = static_cast<uint32_t>(s.halfLength);
  s.consumed = 0;
  if (s.loopsAtEnd) {
    // A looping row fills its first half whole, going round a short sound as often as it takes.
    const uint32_t filled = DecodeLoopingHalf(row, StagingMain[row], StagingPair[row]);
    if (filled < static_cast<uint32_t>(kHalfSamples)) {
      std::memset(StagingMain[row] + filled, 0, (kHalfSamples - filled) * sizeof(int16_t));
      std::memset(StagingPair[row] + filled, 0, (kHalfSamples - filled) * sizeof(int16_t));
      s.endMark = filled * 2;
    } else if (s.consumed >= s.total) {
      s.endMark = kStreamHalfBytes;
    }
  } else {
    if (s.total <= half) {
      std::memset(StagingMain[row], 0, sizeof StagingMain[row]);
      std::memset(StagingPair[row], 0, sizeof StagingPair[row]);
    }
    s.consumed = DecodeStreamChunk(row, StagingMain[row], StagingPair[row], s.total <= half ? s.total : half);
    if (s.consumed == s.total) s.endMark = PcmBytes(s, s.total);
  }
  WriteStreamBuffers(row);
  s.activity = SA::Playing;
  s.phase = SP::StartLooping;
  s.loop = 1;
}

void StartStreamFrom(const char* path, int row, int loops) {
  if (!SoundInitialised || !ValidRow(row)) return;
  SoundStream& s = SoundStreams[row];
  ResetStreamRow(row);
  // Stamped before the read: a write during it moves the time, and the next loop point reads.
  s.sourceStamp = StampFile(path);
  if (s.sourceStamp.size == 0) return;
  s.source = LoadSoundFile(path);
  if (!s.source) return;
  std::snprintf(s.path, sizeof s.path, "%s", path);
  StartStreamSource(row, loops);
}

}  // namespace

uint32_t DecodeStreamChunk(int row, int16_t* mainOut, int16_t* pairOut, uint32_t bytes) {
  if (!ValidRow(row)) return 0;
  SoundStream& s = SoundStreams[row];
  if (!s.read) return 0;
  // Never past the data held in the block, nor past one half of output.
  const uint32_t left = s.total - static_cast<uint32_t>(s.read - (s.source + kKvagHeaderSize));
  const uint32_t limit = static_cast<uint32_t>((s.stereo + 1) << 13);
  if (bytes > left) bytes = left;
  if (bytes > limit) bytes = limit;
  AdpcmState high = s.decoder[0], low = s.decoder[1];
  if (s.stereo)
    DecodeAdpcmStereo(s.read, mainOut, pairOut, static_cast<int>(bytes), &high, &low);
  else
    DecodeAdpcmMono(s.read, mainOut, static_cast<int>(bytes * 2), &high);
  s.read += bytes;
  s.decoder[0] = high;
  s.decoder[1] = low;
  return bytes;
}

void ServiceStream(int row) {
  if (!SoundInitialised || !ValidRow(row)) return;
  SoundStream& s = SoundStreams[row];
  const int channel = StreamRowChannel[row];
  SoundChannel& ch = SoundChannels[channel];
  if (s.activity != SA::Playing || !ch.mainBuffer) return;
  if (s.phase == SP::StartLooping) {
    SetStreamPositionZero(row);
    PlayChannelLooped(channel);
    s.phase = SP::FillSecondHalf;
    return;
  }
  uint32_t p = 0;
  if (!GetSoundBufferPosition(ch.mainBuffer, &p)) return;
  if (s.consumed == s.total) {
    // The last data lies in the half that is not due for refilling.
    const int finalHalf = s.phase == SP::FillSecondHalf ? 0 : 1;
    const bool inFinal = finalHalf == 0 ? p < kStreamHalfBytes : p >= kStreamHalfBytes;
    if (!s.finalHalfEntered) {
      if (!inFinal) return;
      // The cursor has left the other half: silence it, so nothing stale follows the data.
      s.finalHalfEntered = 1;
      const int other = 1 - finalHalf;
      std::memset(StagingMain[row] + other * kHalfSamples, 0, kHalfSamples * sizeof(int16_t));
      std::memset(StagingPair[row] + other * kHalfSamples, 0, kHalfSamples * sizeof(int16_t));
      WriteStreamHalf(row, other);
    }
    if (!inFinal || p >= s.endMark) StopRowAtEnd(row);
    return;
  }
  if (p >= kStreamHalfBytes && s.phase == SP::FillFirstHalf)
    RefillHalf(row, 0);
  else if (p < kStreamHalfBytes && s.phase == SP::FillSecondHalf)
    RefillHalf(row, 1);
}

int GetStreamStatusBits() {
  if (!SoundInitialised) return 0;
  int bits = 0;
  for (int r = 0; r < kStreamRows; ++r)
    if (SoundChannels[StreamRowChannel[r]].mainBuffer && SoundStreams[r].activity != SA::Idle) bits |= 1 << r;
  return bits;
}

void PauseStreams() {
  if (!SoundInitialised) return;
  for (int r = 0; r < kStreamRows; ++r) {
    SoundStream& s = SoundStreams[r];
    SoundChannel& ch = SoundChannels[StreamRowChannel[r]];
    if (s.activity == SA::Paused || !ch.mainBuffer || s.activity == SA::Idle) continue;
    int ok;
    if (!BufferPlaying(ch.mainBuffer, &ok)) continue;
    s.activity = SA::Paused;
    StopStreamBuffers(r);
  }
}

void ResumeStreams() {
  if (!SoundInitialised) return;
  for (int r = 0; r < kStreamRows; ++r) {
    SoundStream& s = SoundStreams[r];
    SoundChannel& ch = SoundChannels[StreamRowChannel[r]];
    if (s.activity != SA::Paused || !ch.mainBuffer) continue;
    s.activity = s.loop ? SA::Playing : SA::Idle;
    PlaySoundBuffer(ch.mainBuffer, s.loop);
    if (ch.pairBuffer) PlaySoundBuffer(ch.pairBuffer, s.loop);
  }
}

void StopStream(int row) {
  if (!SoundInitialised || !ValidRow(row)) return;
  SoundStream& s = SoundStreams[row];
  if (s.activity == SA::Idle) return;
  SoundChannel& ch = SoundChannels[StreamRowChannel[row]];
  if (ch.mainBuffer) StopSoundBuffer(ch.mainBuffer);
  if (s.stereo && ch.pairBuffer) StopSoundBuffer(ch.pairBuffer);
  ch.state = CS::Free;
  CloseStreamSource(row);
  s.activity = SA::Idle;
}

void StopAllStreams() {
  for (int r = 0; r < kStreamRows; ++r) StopStream(r);
}

void ReleaseStreams() {
  if (!SoundInitialised) return;
  for (int r = 0; r < kStreamRows; ++r) {
    SoundChannel& ch = SoundChannels[StreamRowChannel[r]];
    ReleaseBuffer(&ch.mainBuffer);
    ReleaseBuffer(&ch.pairBuffer);
    ch.state = CS::Free;
    CloseStreamSource(r);
    SoundStreams[r].activity = SA::Idle;
  }
}
