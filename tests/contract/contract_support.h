// What the contract's cases share: a working folder of their own, the shared window's fixture, test frames and what the window shows of them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// A fresh folder under the system's temporary folder holding an empty data/, entered for the
// case and removed after it; the data folder of the working directory is the one root.
class FolderContract : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes `bytes` to `relPath` ('/' between folders, relative to the folder), making folders.
  void Write(const std::string& relPath, const std::string& bytes);
  // What `relPath` holds; empty when missing.
  std::string Read(const std::string& relPath);
  // Makes a symbolic link at `link` (relative to the folder) to `target` (relative to the
  // link's folder); false where the system makes none (Wine).
  bool Link(const std::string& target, const std::string& link);
  // The names in the folder `relPath` (sorted).
  std::vector<std::string> Names(const std::string& relPath);
  const std::string& Root() const { return root_; }

 private:
  std::string root_, previous_;
};

// The window made at the start: skipped where there is none; the focus, the window's state and
// an empty queue are given back after each case.
class WindowContract : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// True once ProbeStart made the window.
bool ContractHasWindow();
void SetContractHasWindow(bool made);

// Takes every waiting message, as the program's pump does.
std::vector<PlatformMessage> TakeMessages();
// The kinds among `messages` that a person's input makes (moves, buttons, keys, close), in order.
std::vector<PlatformMessage> InputOf(const std::vector<PlatformMessage>& messages);

// A frame of kProbeWidth x kProbeHeight RGB555 pixels, every one different from its neighbours.
std::vector<uint16_t> PatternFrame(uint32_t seed);
// Presents the open windowed frame as the program does: blit, finish, and the system's part.
void PresentWindowed();
// Compares what the window shows with `frame` (RGB555, kProbeWidth wide) by the five bits of
// each channel; a failure names the first pixels that differ and how many do.
::testing::AssertionResult WindowShows(const uint16_t* frame);

// The last byte the present log holds (TAVRO_PRESENT_LOG, set by the suite's main): 'B' sent,
// 'P' asked for but nothing sent, '.' no present; 0 when empty.
char LastPresentLogged();
// Names the present log file the suite's main chose.
void SetPresentLogPath(const std::string& path);
