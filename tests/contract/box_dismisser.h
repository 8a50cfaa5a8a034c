// A message box answered from a thread of its own, for the probes whose boxes hold the main thread (SDL, Win32).
#pragma once
#include <functional>
#include <mutex>
#include <thread>

#include "contract/probe.h"

class BoxDismisser {
 public:
  // Runs `answer` on a thread of its own: it finds the box, answers it as its OK button does
  // and returns what the box showed (empty when it found none).
  void Start(std::function<ProbeBox()> answer) {
    Join();
    {
      std::lock_guard<std::mutex> hold(lock_);
      last_ = ProbeBox{};
    }
    thread_ = std::thread([this, answer] {
      const ProbeBox seen = answer();
      std::lock_guard<std::mutex> hold(lock_);
      last_ = seen;
    });
  }
  // Waits for the thread; what the box showed.
  ProbeBox Last() {
    Join();
    std::lock_guard<std::mutex> hold(lock_);
    return last_;
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
  std::mutex lock_;
  ProbeBox last_;
};
