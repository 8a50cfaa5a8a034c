// A fixed ring of window messages shared by the backends: no allocation while the program runs.
#pragma once
#include "platform/platform.h"

class MessageQueue {
 public:
  static constexpr int kCapacity = 1024;
  bool empty() const { return count_ == 0; }
  // Appends m; when the ring is full an input message is dropped, while a close or destroy
  // request replaces the newest entry so that it is never lost.
  void push_back(const PlatformMessage& m) {
    if (count_ == kCapacity) {
      bool request = m.kind == MessageKind::Close || m.kind == MessageKind::Destroy ||
                     m.kind == MessageKind::NonClientDestroy;
      if (request) items_[(head_ + count_ - 1) % kCapacity] = m;
      return;
    }
    items_[(head_ + count_) % kCapacity] = m;
    ++count_;
  }
  // The oldest message; only valid when not empty.
  const PlatformMessage& front() const { return items_[head_]; }
  void pop_front() {
    if (count_ == 0) return;
    head_ = (head_ + 1) % kCapacity;
    --count_;
  }
  // Moves the oldest message into *out; when there is none, *out is a None message and the
  // result false.
  bool Take(PlatformMessage* out) {
    if (count_ == 0) {
      *out = PlatformMessage{MessageKind::None, 0, 0, 0, 0};
      return false;
    }
    *out = front();
    pop_front();
    return true;
  }

 private:
  PlatformMessage items_[kCapacity] = {};
  int head_ = 0, count_ = 0;
};
