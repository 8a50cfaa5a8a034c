// Web audio output: the shared mixer at the audio context's rate, run for the page's AudioWorklet
// (mixed ahead at each wait) or its ScriptProcessor (mixed in the audio callback).
#include <emscripten.h>

#include "platform/mixer.h"
#include "platform/sound_device.h"
#include "platform/web/web_backend.h"

namespace {

// The most frames the page asks for at once (its processor's block).
constexpr int kMaxFrames = 4096;
int16_t gOut[2 * kMaxFrames];
bool gOpen = false;

}  // namespace

// Mixes `frames` (1..4096) stereo frames for the page and returns them, interleaved; the page
// calls it on the program's own thread (at a wait or in its audio callback), so the table
// needs no lock.
extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* WebAudioMix(int frames) {
  if (frames > kMaxFrames) frames = kMaxFrames;
  if (!gOpen || frames <= 0) return gOut;
  SoundBuffersMix(gOut, frames);
  return gOut;
}

int SoundDeviceOpen() {
  if (gOpen) return 1;
  const int rate = tavro_web_audio_open();
  if (rate <= 0) return 0;
  SoundBuffersAttach(SoundBackend{static_cast<uint32_t>(rate), nullptr, nullptr});
  gOpen = true;
  return 1;
}

void SoundDeviceClose() {
  if (!gOpen) return;
  gOpen = false;
  tavro_web_audio_close();
  SoundBuffersDetach();
}

int SoundDeviceIsOpen() { return gOpen ? 1 : 0; }

void WebAudioPump() {
  if (gOpen) tavro_web_audio_pump();
}
