// The message peek and get of the backends that poll the system into a MessageQueue (SDL, web, headless).
#pragma once
#include "platform/message_queue.h"

// Moves every message the system has waiting into the backend's ring and returns the ring.
// Each polling backend defines it; polled_messages.cpp builds PlatformPeekMessage and
// PlatformGetMessage on it.
MessageQueue& PollMessages();
