// SDL backend's speech: the Linux speech-dispatcher client.
#include "platform/linux/linux_speech.h"
#include "platform/platform.h"

void PlatformSpeak(const char* utterance, bool asked) { LinuxSpeak(utterance, asked); }
