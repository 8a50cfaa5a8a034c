// SDL2 audio output: opens the audio subsystem and runs the mixer in SDL's audio callback.
#include <SDL.h>

#include "platform/mixer.h"
#include "platform/sound_device.h"

namespace {

SDL_AudioDeviceID gDevice = 0;

void MixCallback(void*, Uint8* stream, int len) {
  // SDL holds the device lock around the callback, the same lock SoundLock takes.
  SoundBuffersMix(reinterpret_cast<int16_t*>(stream), len / 4);
}

void SoundLock() {
  if (gDevice) SDL_LockAudioDevice(gDevice);
}
void SoundUnlock() {
  if (gDevice) SDL_UnlockAudioDevice(gDevice);
}

}  // namespace

int SoundDeviceOpen() {
  if (gDevice) return 1;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = MixCallback;
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (gDevice == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  SoundBuffersAttach(SoundBackend{static_cast<uint32_t>(have.freq), SoundLock, SoundUnlock});
  SDL_PauseAudioDevice(gDevice, 0);
  return 1;
}

void SoundDeviceClose() {
  if (!gDevice) return;
  SDL_PauseAudioDevice(gDevice, 1);
  SoundBuffersDetach();
  SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SoundDeviceIsOpen() { return gDevice != 0; }
