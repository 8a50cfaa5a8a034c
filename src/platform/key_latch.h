// Key states for the backends that learn keys from events: a press stays visible until one poll read it.
#pragma once

// The program polls keys once a frame; a key pressed and released between two polls would
// otherwise never be seen down. Indexes outside 1..255 are ignored.
class KeyLatch {
 public:
  // The key went down: it reads as down from now on.
  void Press(int vk) {
    if (!Valid(vk)) return;
    down_[vk] = true;
    seen_[vk] = false;
    releaseDue_[vk] = false;
  }
  // The key went up: it reads as up at once when a poll has seen it down, otherwise after the
  // next poll that reads it.
  void Release(int vk) {
    if (!Valid(vk)) return;
    if (seen_[vk] || !down_[vk]) down_[vk] = false;
    else releaseDue_[vk] = true;
  }
  // 0x8000 when the key is down or was pressed since the last read of it, else 0.
  int Poll(int vk) {
    if (!Valid(vk) || !down_[vk]) return 0;
    seen_[vk] = true;
    if (releaseDue_[vk]) {
      down_[vk] = false;
      releaseDue_[vk] = false;
    }
    return 0x8000;
  }
  // Every key up at once, pending presses dropped (focus lost, reset).
  void ReleaseAll() {
    for (int i = 0; i < 256; ++i) down_[i] = seen_[i] = releaseDue_[i] = false;
  }

 private:
  static bool Valid(int vk) { return vk > 0 && vk < 256; }
  bool down_[256] = {};
  bool seen_[256] = {};
  bool releaseDue_[256] = {};
};
