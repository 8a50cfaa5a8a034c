// The system's side of the backend contract, one implementation per backend: what a person, the window manager or the display does to the window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The window every case shares: the client size it is made with.
constexpr int kProbeWidth = 800, kProbeHeight = 600;

// Starts the backend as the program does (PlatformInit with argv, the window of kProbeWidth x
// kProbeHeight titled "Tavro:", given the focus) and waits until the system has shown it. False
// when no window could be made here (no page under node): the window cases are skipped then.
bool ProbeStart(int argc, char** argv);
// Ends the run as the program ends: PlatformExit(code), which shuts the backend down (under
// node, with no page to end, the process simply exits).
[[noreturn]] void ProbeEnd(int code);
// The backend and, where it has several, its driver ("sdl/x11").
const char* ProbeName();
// True when the run must reach a sound device (TAVRO_CONTRACT_SOUND=1, set where the run gives
// the backend one); otherwise a backend may find none and the no-device contract is checked.
bool ProbeSoundExpected();

// Waits until the system has delivered what it sent the window so far (a round trip to the
// display server, the events it sends back taken into the backend's own queue unread).
void ProbeSync();

// What the client area shows of its top-left kProbeWidth x kProbeHeight pixels, as 0xRRGGBB,
// read back from where the system keeps them. False where it cannot be read.
bool ProbeReadWindow(std::vector<uint32_t>* rgb);
// Covers what the client area shows with one colour, as a window dragged over it does on a
// screen without a compositor. False when nothing the backend shows can be lost (the headless
// backend keeps each frame whole in memory, a page keeps its canvas).
bool ProbeDamageWindow();
// The system asks for the window to be painted again (it was uncovered). False when this
// system never does.
bool ProbeExpose();
// Another window takes the keyboard focus and becomes the active one (false), or ours is
// clicked and gets both back (true). False when the system here gives no window the focus.
bool ProbeFocus(bool ours);
// Minimises the window as its title bar's button does, or restores it. False when the system
// here cannot.
bool ProbeMinimise(bool minimise);
// The system asks the window to close (its close button, Alt+F4). False where it never does (a
// page is closed with its tab, and nothing of it runs after).
bool ProbeClose();
// A key goes down or up (virtual-key code) as the system delivers it to the focused window.
void ProbeKey(int vk, bool down);
// The pointer moves to client pixel (x, y); a button (1 left, 2 right) goes down or up there.
void ProbePointer(int x, int y);
void ProbeButton(int button, bool down);
// Whether the system pointer shows over the client area; false with a reason when that
// cannot be read here.
bool ProbePointerShown(bool* shown);

// What the backend has said so far (PlatformSpeak), oldest first; false where what the system
// says cannot be read back.
bool ProbeSpoken(std::vector<std::string>* said);

// Dismisses the next message box (as its OK button does) once it has been up for `afterMs`,
// noting its caption and text. False when this system shows no boxes.
bool ProbeDismissNextBox(uint32_t afterMs);
// What the box dismissed last showed; empty when none was seen. `textRead` is false where the
// box draws its text and only the caption can be read back.
struct ProbeBox {
  std::string caption, text;
  bool textRead = false;
};
ProbeBox ProbeLastBox();
