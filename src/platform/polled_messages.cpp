// The message peek and get of the backends that poll the system into a MessageQueue (SDL, web, headless).
#include "platform/polled_messages.h"

bool PlatformPeekMessage() { return !PollMessages().empty(); }

bool PlatformGetMessage(PlatformMessage* out) { return PollMessages().Take(out); }
