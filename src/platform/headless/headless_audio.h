// Headless sound output: mixing on the virtual clock, and capture of what is mixed to memory or WAV.
#pragma once
#include <cstdint>
#include <vector>

// Output rate used from the next SoundDeviceOpen (default 22050 Hz, 100..200000).
void HeadlessAudioSetRate(uint32_t rate);
// The output rate of the open device.
uint32_t HeadlessAudioRate();
// false makes SoundDeviceOpen fail, as on a machine without a sound device (default true).
void HeadlessAudioSetAvailable(bool available);
// Mixes every playing buffer up to the virtual clock's present time, advancing play cursors at
// each buffer's rate. Every sound-buffer call does this first.
void HeadlessAudioCatchUp();
// Starts recording the mixed output from now on (dropping what was recorded before).
void HeadlessAudioStartCapture();
// Stops recording; the recorded frames stay readable.
void HeadlessAudioStopCapture();
// The recorded output so far, interleaved left/right 16-bit frames (catches up first).
// Recording stops by itself after ten minutes of output.
const std::vector<int16_t>& HeadlessAudioCaptured();
// Writes the recorded output as a 16-bit stereo PCM WAV at the output rate; false on failure.
bool HeadlessAudioWriteWav(const char* path);
