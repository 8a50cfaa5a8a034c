// Win32 sound output: the shared mixer feeding waveOut from a thread of its own, behind one lock.
#include "platform/mixer.h"
#include "platform/sound_device.h"
#include "platform/win32/win32_backend.h"

#include <mmsystem.h>

namespace {

constexpr uint32_t kRate = 44100;
// Five blocks of 10 ms queued: what the program changes is heard within about 50 ms.
constexpr int kBlocks = 5;
constexpr int kBlockFrames = 441;

struct AudioState {
  HWAVEOUT device = nullptr;
  HANDLE blockDone = nullptr;  // set by the driver as each block finishes
  HANDLE thread = nullptr;
  volatile LONG stop = 0;
  CRITICAL_SECTION lock;
  bool lockMade = false;
  WAVEHDR headers[kBlocks] = {};
  int16_t samples[kBlocks][2 * kBlockFrames] = {};
  int next = 0;  // the block that finishes first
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
  return waveOutWrite(a.device, &a.headers[i], sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
}

bool BlockDone(int i) {
  return (*reinterpret_cast<volatile DWORD*>(&a.headers[i].dwFlags) & WHDR_DONE) != 0;
}

DWORD WINAPI MixThread(void*) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  while (!a.stop) {
    WaitForSingleObject(a.blockDone, 100);
    // A refused block stays done: it is tried again at the next wake-up, not in a busy loop.
    while (!a.stop && BlockDone(a.next) && FillBlock(a.next)) a.next = (a.next + 1) % kBlocks;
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
  if (a.device) {
    waveOutReset(a.device);
    for (WAVEHDR& h : a.headers)
      if (h.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(a.device, &h, sizeof(WAVEHDR));
    waveOutClose(a.device);
    a.device = nullptr;
  }
  if (a.blockDone) CloseHandle(a.blockDone);
  a.blockDone = nullptr;
}

}  // namespace

int SoundDeviceOpen() {
  if (a.device) return 1;
  if (!a.lockMade) {
    InitializeCriticalSection(&a.lock);
    a.lockMade = true;
  }
  if (waveOutGetNumDevs() == 0) return 0;
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 4;
  format.nAvgBytesPerSec = kRate * 4;
  a.blockDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!a.blockDone) return 0;
  if (waveOutOpen(&a.device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(a.blockDone), 0, CALLBACK_EVENT) !=
      MMSYSERR_NOERROR) {
    a.device = nullptr;
    CloseDevice();
    return 0;
  }
  SoundBuffersAttach(SoundBackend{kRate, Lock, Unlock});
  a.stop = 0;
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
  if (ok) {
    a.thread = CreateThread(nullptr, 0, MixThread, nullptr, 0, nullptr);
    ok = a.thread != nullptr;
  }
  if (!ok) {
    CloseDevice();
    SoundBuffersDetach();
    return 0;
  }
  return 1;
}

void SoundDeviceClose() {
  if (!a.device) return;
  CloseDevice();
  SoundBuffersDetach();
}

int SoundDeviceIsOpen() { return a.device != nullptr; }
