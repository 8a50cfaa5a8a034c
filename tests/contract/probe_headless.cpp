// The system's side of the contract on the headless backend: its test controls stand for the window system.
#include "contract/probe.h"

#include <cstdlib>

#include "platform/headless/headless.h"

// Stands in for the window system by driving the headless backend's test controls. Focus and
// minimising are set directly, pointer and close input is queued as messages, and a key does both.
// What the backend kept (last frame, boxes, speech) is read back from memory, so nothing here
// waits. Only the mask of held buttons lives in this code, shared by the pointer and button calls.
bool ProbeStart(int argc, char** argv) {
  HeadlessReset();
  PlatformSetCommandLine(argc, argv);
  if (!PlatformCreateWindow("Tavro:", WindowKind::Bordered, kProbeWidth, kProbeHeight)) return false;
  PlatformFocusWindow();
  return true;
}

[[noreturn]] void ProbeEnd(int code) { PlatformExit(code); }

const char* ProbeName() { return "headless"; }
bool ProbeSoundExpected() { return true; }  // the virtual device is always there

void ProbeSync() {}

bool ProbeReadWindow(std::vector<uint32_t>* rgb) {
  const HeadlessFrame& f = HeadlessLastFrame();
  // The unpacking below takes five bits per channel with red from bit 10, so a 565 frame is
  // refused.
  if (f.width < kProbeWidth || f.height < kProbeHeight || f.is565) return false;
  rgb->assign(static_cast<size_t>(kProbeWidth) * kProbeHeight, 0);
  for (int y = 0; y < kProbeHeight; ++y)
    for (int x = 0; x < kProbeWidth; ++x) {
      const uint16_t v = f.pixels[static_cast<size_t>(y) * f.width + x];
      // The low three bits of each channel stay zero: 0x7FFF reads back as 0xF8F8F8, not 0xFFFFFF.
      const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      (*rgb)[static_cast<size_t>(y) * kProbeWidth + x] = (r << 19) | (g << 11) | (b << 3);
    }
  return true;
}

bool ProbeDamageWindow() { return false; }  // each frame is kept whole in memory
bool ProbeExpose() { return false; }

bool ProbeFocus(bool ours) {
  HeadlessSetFocus(ours);
  return true;
}

bool ProbeMinimise(bool minimise) {
  HeadlessSetMinimised(minimise);
  return true;
}

bool ProbeClose() {
  HeadlessPushMessage(PlatformMessage{MessageKind::Close, 0, 0, 0, 0});
  return true;
}

void ProbeKey(int vk, bool down) {
  // Set before the message is queued, so whoever handles it finds the key already in its new
  // state.
  HeadlessSetKey(vk, down);
  HeadlessPushMessage(PlatformMessage{down ? MessageKind::KeyDown : MessageKind::KeyUp, 0, 0, 0, vk});
}

namespace {
int gButtons = 0;
}

void ProbePointer(int x, int y) { HeadlessPushMessage(PlatformMessage{MessageKind::MouseMove, x, y, gButtons, 0}); }

void ProbeButton(int button, bool down) {
  // The button number is its own bit: with left held (1), right down gives 3, then left up leaves
  // 2.
  gButtons = down ? gButtons | button : gButtons & ~button;
  const MessageKind kind = button == 1 ? (down ? MessageKind::LeftDown : MessageKind::LeftUp)
                                       : (down ? MessageKind::RightDown : MessageKind::RightUp);
  HeadlessPushMessage(PlatformMessage{kind, 0, 0, 0, 0});
}

bool ProbePointerShown(bool* shown) {
  *shown = HeadlessPointerShown();
  return true;
}

// Boxes are recorded, never shown: there is nothing to dismiss.
bool ProbeDismissNextBox(uint32_t) { return false; }
ProbeBox ProbeLastBox() {
  const auto& boxes = HeadlessMessageBoxes();
  // The caption stays empty even though textRead is true.
  return boxes.empty() ? ProbeBox{} : ProbeBox{"", boxes.back(), true};
}

bool ProbeSpoken(std::vector<std::string>* said) {
  said->clear();
  for (const HeadlessUtterance& u : HeadlessSpoken()) said->push_back(u.text);
  return true;
}
