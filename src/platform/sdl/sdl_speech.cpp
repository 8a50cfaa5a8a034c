// SDL backend's speech: the Linux speech-dispatcher client.
#include "platform/linux/linux_speech.h"
#include "platform/platform.h"

void PlatformSpeak(const char* utterance, bool asked) { LinuxSpeak(utterance, asked); }

// SDL draws its boxes itself, out of any screen reader's sight: they are said as any utterance.
void PlatformSpeakBox(const char* utterance, bool asked) { LinuxSpeak(utterance, asked); }
