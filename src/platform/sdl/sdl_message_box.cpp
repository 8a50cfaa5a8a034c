// SDL backend message boxes: shown on a helper thread so that a quit request ends the wait.
#include <SDL.h>

#include "platform/platform.h"
#include "platform/posix/posix_system.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// One box at a time. The job outlives a box whose wait was given up: the program ends while
// it is still shown.
struct BoxJob {
  char text[1024];
  char caption[64];
  SDL_Window* owner;
  SDL_atomic_t done;
};
BoxJob job;
bool quitting = false;
SDL_Thread* abandoned = nullptr;  // the thread of a box whose wait was given up

int ShowBox(void* data) {
  auto* j = static_cast<BoxJob*>(data);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, j->caption, j->text, j->owner);
  SDL_AtomicSet(&j->done, 1);
  return 0;
}

// True when a quit request (the window's close, SIGTERM or SIGINT, which SDL turns into
// SDL_QUIT) is waiting; it stays queued for the next message pump.
bool QuitWaiting() {
  SDL_PumpEvents();
  return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

}  // namespace

void PlatformMessageBox(const char* text, const char* caption) {
  if (!SdlShowsWindows()) return;  // no box without a screen to show it on
  // Once quitting, no box holds up the way out.
  if (quitting || QuitWaiting()) {
    quitting = true;
    return;
  }
  SDL_strlcpy(job.text, text, sizeof job.text);
  SDL_strlcpy(job.caption, caption, sizeof job.caption);
  job.owner = SdlMainWindow();
  SDL_AtomicSet(&job.done, 0);
  SDL_Thread* box = SDL_CreateThread(ShowBox, "tavro-box", &job);
  if (!box) {
    ShowBox(&job);
    return;
  }
  while (!SDL_AtomicGet(&job.done)) {
    if (QuitWaiting()) {
      quitting = true;
      abandoned = box;
      return;
    }
    SDL_Delay(20);
  }
  SDL_WaitThread(box, nullptr);
}

bool SdlCloseAbandonedBox() {
  if (!abandoned) return true;
  // The box runs in a child process of ours (SDL forks for it; a desktop's dialog tool is one
  // too): end every child, the program starts no other.
  if (!SDL_AtomicGet(&job.done)) PosixKillChildren();
  // The box's thread goes on inside SDL once its child has gone, so SDL may be shut down only
  // after that thread has left it.
  for (int waited = 0; !SDL_AtomicGet(&job.done); waited += 5) {
    if (waited >= 2000) return false;
    SDL_Delay(5);
  }
  SDL_WaitThread(abandoned, nullptr);
  abandoned = nullptr;
  return true;
}
