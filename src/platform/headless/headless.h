// Headless backend controls for tests and tavro-headless: virtual clock, scripted input, frame capture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// Puts the backend back to its start state: clock 0, no window, no queue, focus on, not
// minimised, pointer shown, keys up, no script, full screen available with an RGB565 surface.
void HeadlessReset();
// Appends a message to the window's queue.
void HeadlessPushMessage(const PlatformMessage& m);
// Presses or releases one key (1..255) as a key event does: a press is read down by at least one poll.
void HeadlessSetKey(int vk, bool down);
// Gives (true) or takes (false) the window's focus and activity.
void HeadlessSetFocus(bool focused);
// Minimises (true) or restores (false) the window: while minimised it is not active and
// presents show nothing.
void HeadlessSetMinimised(bool minimised);
// Whether the system pointer is shown over the window (PlatformShowPointer; shown at start).
bool HeadlessPointerShown();
// Moves the virtual clock forward.
void HeadlessAdvance(uint32_t ms);
// Makes the full-screen path available or failing, and sets the format its surface reports.
void HeadlessSetFullScreen(bool available, const PlatformPixelFormat& format);
// The next `count` back-surface locks fail, as while a flip is pending.
void HeadlessFailNextLocks(int count);
// Number of times the window's messages were polled (each PlatformPeekMessage and
// PlatformGetMessage) since the program started; safe to read from any thread.
int HeadlessMessagePolls();
// Number of PlatformFinishPresent calls so far.
int HeadlessFrameCount();
// Number of presents that sent pixels to the window or the full-screen surface so far (a
// present of an unchanged frame, or one while minimised, sends none).
int HeadlessShownFrameCount();
// The last frame that reached the window or the full-screen surface, as the surface held it.
struct HeadlessFrame {
  int width = 0, height = 0;
  bool is565 = false;              // full-screen surface in RGB565; else RGB555
  std::vector<uint16_t> pixels;    // row-major, stride = width
};
const HeadlessFrame& HeadlessLastFrame();
// Writes the last frame as an 8-bit RGB PNG; false when there is no frame or the file fails.
bool HeadlessWritePng(const char* path);
// Texts of all message boxes shown so far, in order.
const std::vector<std::string>& HeadlessMessageBoxes();
// What PlatformSpeak was handed so far, in order, each with the frames presented before it.
// With TAVRO_SPEECH_LOG=FILE each one is also appended to FILE as one line: the frame count, a
// tab, the utterance.
struct HeadlessUtterance {
  int frame;
  std::string text;
};
const std::vector<HeadlessUtterance>& HeadlessSpoken();
// Loads a session script (see README); false with a message on stderr when it cannot be read
// or a line is malformed.
bool HeadlessLoadScript(const char* path);
// Parses a session script from text; `error` receives the first problem.
bool HeadlessParseScript(const std::string& text, std::string* error);
// After this many presented frames the window is asked to close (0: no cap).
void HeadlessSetFrameCap(int frames);
// Called after every present (frame counted, script events delivered); null removes it.
void HeadlessSetPresentHook(void (*hook)());
// Writes an 8-bit PNG of width x height pixels: RGB when `channels` is 3, RGBA (straight
// alpha) when it is 4; `pixels` holds that many bytes per pixel, top row first.
bool WritePngFile(const char* path, int width, int height, const uint8_t* pixels, int channels = 3);
