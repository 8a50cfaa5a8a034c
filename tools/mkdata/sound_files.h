// tavro-mkdata: writing finished sounds as KVAG (through the program's own encoder) or 16-bit WAV.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "sound_dsp.h"

// Rounds to 16 bits, clamping at full scale.
std::vector<int16_t> ToInt16(const std::vector<float>& samples);
// The KVAG bytes of a mono or stereo sound: header, then the ADPCM stream (stereo: one frame per
// byte, the second channel in the high nibble).
std::vector<uint8_t> EncodeKvag(const Pcm& p);
// Writes `path` under `root` (folders are made), as KVAG when it ends in ".vag", else as 16-bit WAV.
// Exits the tool with a message when the file cannot be written.
void WriteSound(const std::string& root, const std::string& path, const Pcm& p);
