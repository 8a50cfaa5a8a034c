// The web backend's hooks under the POSIX file primitives: content on demand, the start-up copy in the background, locks across tabs.
#pragma once

// What the page does beneath the file primitives. The web backend sets them at start-up; the
// test programs, which run under node on the real file system, leave them unset, and the
// primitives then behave as on Linux.
struct WebFileHooks {
  // Waits until the installed file at `path` has arrived (fetched and inflated); true at once for
  // any other file. False when it cannot be fetched.
  bool (*contentAtHand)(const char* path);
  // Before the size of the file at `path` is given: false when it cannot be had (it then counts as
  // missing); see PosixContentSized.
  bool (*contentSized)(const char* path);
  // Starts copying `src` to `dst` in the background when the copy may land later (see
  // OsCopyInBackground); false when the caller is to copy now.
  bool (*copyInBackground)(const char* src, const char* dst);
  // Takes the lock named by the lock file `lockPath` across the page's tabs and brings the file it
  // guards up to what IndexedDB holds; false when not had within `waitMs`.
  bool (*lockTaken)(const char* lockPath, int waitMs);
  // Waits until this tab's writes are stored, then lets that lock go.
  void (*lockReleasing)(const char* lockPath);
};

// Installs `hooks` (copied); a null member keeps the Linux behaviour for that call.
void WebSetFileHooks(const WebFileHooks& hooks);
