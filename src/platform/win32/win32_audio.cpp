// Win32 sound output: the shared mixer feeding waveOut from a thread of its own, behind one lock; a lost device is reopened (a test switch loses it on purpose).
#include "platform/mixer.h"
#include "platform/sound_device.h"
#include "platform/win32/win32_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <mmsystem.h>

namespace {

constexpr uint32_t kRate = 44100;
// Five blocks of 10 ms queued: what the program changes is heard within about 50 ms.
constexpr int kBlocks = 5;
constexpr int kBlockFrames = 441;

// While the device is lost, the mixer runs on at the device's pace into a scratch block (the
// program hears its sounds end on time) and the device is tried again every second.
constexpr DWORD kReopenMs = 1000;
// A device that finishes no block for this long has gone as well (a driver may keep taking
// blocks and never play them).
constexpr DWORD kStalledMs = 2000;

// Test switch: TAVRO_TEST_SOUND_LOSS=BLOCK[,REFUSALS[,hang]] makes the device refuse the BLOCKth
// block queued since the open, as a device that has gone does (with "hang": take it and every
// later one without ever finishing them), and the next REFUSALS reopens fail.
struct LossSwitch {
  long at = 0;  // 0: off
  long refusals = 0;
  bool hang = false;
  long queued = 0;
  bool hanging = false;  // blocks are taken and never finish, until the device is reopened
};

struct AudioState {
  HWAVEOUT device = nullptr;
  bool open = false;  // between a successful SoundDeviceOpen and SoundDeviceClose
  bool lost = false;  // the device refused a block; `device` is closed until it opens again
  WAVEFORMATEX format{};
  HANDLE blockDone = nullptr;  // set by the driver as each block finishes
  HANDLE thread = nullptr;
  volatile LONG stop = 0;
  CRITICAL_SECTION lock;
  bool lockMade = false;
  WAVEHDR headers[kBlocks] = {};
  int16_t samples[kBlocks][2 * kBlockFrames] = {};
  int next = 0;  // the block that finishes first
  LossSwitch loss;
};

AudioState a;

void Lock() { EnterCriticalSection(&a.lock); }
void Unlock() { LeaveCriticalSection(&a.lock); }

// Mixes the next 10 ms into block i and queues it behind the others; false when the device
// refuses it (it has gone, say a headset was unplugged).
bool FillBlock(int i) {
  Lock();
  SoundBuffersMix(a.samples[i], kBlockFrames);
  Unlock();
  if (a.loss.at && ++a.loss.queued == a.loss.at) {
    if (!a.loss.hang) return false;
    a.loss.hanging = true;
  }
  if (a.loss.hanging) {  // taken as a queued block is, never finished
    a.headers[i].dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    return true;
  }
  return waveOutWrite(a.device, &a.headers[i], sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

bool BlockDone(int i) {
  return (*reinterpret_cast<volatile DWORD*>(&a.headers[i].dwFlags) & WHDR_DONE) != 0;
}

// Stops the device and gives its blocks back; the blocks stay for a later open.
void ReleaseWaveOut() {
  if (!a.device) return;
  waveOutReset(a.device);
  for (WAVEHDR& h : a.headers)
    if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(a.device, &h, sizeof(WAVEHDR));
  waveOutClose(a.device);
  a.device = nullptr;
}

// Opens the default device and queues all blocks, freshly mixed; false (nothing open) on failure.
bool StartWaveOut() {
  if (waveOutGetNumDevs() == 0) return false;
  if (waveOutOpen(&a.device, WAVE_MAPPER, &a.format, reinterpret_cast<DWORD_PTR>(a.blockDone), 0, CALLBACK_EVENT) !=
      MMSYSERR_NOERROR) {
    a.device = nullptr;
    return false;
  }
  a.next = 0;
  bool ok = true;
  for (int i = 0; i < kBlocks && ok; ++i) {
    WAVEHDR& h = a.headers[i];
    h = WAVEHDR{};
    h.lpData = reinterpret_cast<LPSTR>(a.samples[i]);
    h.dwBufferLength = sizeof a.samples[i];
    ok = waveOutPrepareHeader(a.device, &h, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
  }
  for (int i = 0; i < kBlocks && ok; ++i) ok = FillBlock(i);
  if (!ok) ReleaseWaveOut();
  return ok;
}

// Reads the test switch (off without the variable).
void ReadLossSwitch() {
  a.loss = LossSwitch{};
  char value[64];
  const DWORD n = GetEnvironmentVariableA("TAVRO_TEST_SOUND_LOSS", value, sizeof value);
  if (n == 0 || n >= sizeof value) return;
  char* end = nullptr;
  a.loss.at = std::strtol(value, &end, 10);
  if (a.loss.at < 0) a.loss.at = 0;
  if (*end == ',') a.loss.refusals = std::strtol(end + 1, &end, 10);
  a.loss.hang = std::strcmp(end, ",hang") == 0;
}

// The device again after a loss (the test switch may refuse it).
bool Reopen() {
  a.loss.hanging = false;
  if (a.loss.refusals > 0) {
    --a.loss.refusals;
    return false;
  }
  return StartWaveOut();
}

// Mixes 10 ms that nobody hears, so that the sounds of a game without its device still end.
void MixIntoNothing() {
  static int16_t scratch[2 * kBlockFrames];
  Lock();
  SoundBuffersMix(scratch, kBlockFrames);
  Unlock();
}

DWORD WINAPI MixThread(void*) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  DWORD lostAt = 0;
  DWORD doneAt = GetTickCount();  // when the device last finished a block
  while (!a.stop) {
    if (a.lost) {
      const DWORD since = GetTickCount() - lostAt;
      Sleep(kBlockFrames * 1000 / kRate);
      MixIntoNothing();
      if (since >= kReopenMs) {
        lostAt = GetTickCount();
        if (Reopen()) {
          a.lost = false;
          doneAt = GetTickCount();
          std::fprintf(stderr, "Sound device back: playing again\n");
          std::fflush(stderr);
        }
      }
      continue;
    }
    WaitForSingleObject(a.blockDone, 100);
    bool gone = false;
    while (!a.stop && !gone && BlockDone(a.next)) {
      doneAt = GetTickCount();
      gone = !FillBlock(a.next);
      a.next = (a.next + 1) % kBlocks;
    }
    if (a.stop || (!gone && GetTickCount() - doneAt < kStalledMs)) continue;
    // The device has gone (a headset unplugged, say): one line, then on without it.
    ReleaseWaveOut();
    a.lost = true;
    lostAt = GetTickCount();
    std::fprintf(stderr, "Sound device lost: playing on silent until it is back\n");
    std::fflush(stderr);
  }
  return 0;
}

void CloseDevice() {
  if (a.thread) {
    InterlockedExchange(&a.stop, 1);
    SetEvent(a.blockDone);
    WaitForSingleObject(a.thread, INFINITE);
    CloseHandle(a.thread);
    a.thread = nullptr;
  }
  ReleaseWaveOut();
  a.lost = false;
  if (a.blockDone) CloseHandle(a.blockDone);
  a.blockDone = nullptr;
}

}  // namespace

int SoundDeviceOpen() {
  if (a.open) return 1;
  if (!a.lockMade) {
    InitializeCriticalSection(&a.lock);
    a.lockMade = true;
  }
  if (waveOutGetNumDevs() == 0) return 0;
  a.format = WAVEFORMATEX{};
  a.format.wFormatTag = WAVE_FORMAT_PCM;
  a.format.nChannels = 2;
  a.format.nSamplesPerSec = kRate;
  a.format.wBitsPerSample = 16;
  a.format.nBlockAlign = 4;
  a.format.nAvgBytesPerSec = kRate * 4;
  a.blockDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!a.blockDone) return 0;
  SoundBuffersAttach(SoundBackend{kRate, Lock, Unlock});
  a.stop = 0;
  a.lost = false;
  ReadLossSwitch();
  bool ok = StartWaveOut();
  if (ok) {
    a.thread = CreateThread(nullptr, 0, MixThread, nullptr, 0, nullptr);
    ok = a.thread != nullptr;
  }
  if (!ok) {
    CloseDevice();
    SoundBuffersDetach();
    return 0;
  }
  a.open = true;
  return 1;
}

void SoundDeviceClose() {
  if (!a.open) return;
  CloseDevice();
  SoundBuffersDetach();
  a.open = false;
}

int SoundDeviceIsOpen() { return a.open; }
