// Sound channels: 16 effect channels and 2 stream rows on the platform's sound buffers.
#pragma once
#include <cstdint>
#include "sound/kvag.h"

constexpr int kEffectChannels = 16;
constexpr int kSoundChannels = 18;

extern uint8_t SoundInitialised;

void SoundInit();
void SoundShutdown();
void SoundUpdate();
int IsChannelBusy(int channel);
void PlaySoundBlock(const SoundBlock* block, int channel, int rightLevel, int leftLevel, int pitch, int loop);
void ReleaseChannel(int channel);
void PlayChannel(int channel);
void PlayChannelLooped(int channel);
void SetChannelPan(int rightLevel, int leftLevel, int channel);
void SetChannelVolume(int rightLevel, int leftLevel, int channel);
void SetChannelPitch(int pitch, int channel);
void StartStream(const char* path, int row);
void ServiceStream(int row);
int GetStreamStatusBits();
void PauseStreams();
void ResumeStreams();
void StopStream(int row);
void StopAllStreams();
void ReleaseStreams();
void ReleaseEffectChannels();
void CloseStreamSource(int row);
void SetStreamVolume(int rightLevel, int leftLevel, int row);
void SetStreamPan(int rightLevel, int leftLevel, int row);
int LevelToAttenuation(int level);
int LevelsToPan(int rightLevel, int leftLevel);
