// Child processes on Linux, found through /proc.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/posix_system.h"

void PosixKillChildren() {
  const pid_t self = getpid();
  DIR* proc = opendir("/proc");
  if (!proc) return;
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    std::FILE* f = std::fopen(path, "r");
    if (!f) continue;
    long parent = 0;
    // "pid (name) state ppid ...": the name may hold blanks, so read on after its last ')'.
    char line[512];
    if (std::fgets(line, sizeof line, f))
      if (const char* close = std::strrchr(line, ')')) std::sscanf(close + 1, " %*c %ld", &parent);
    std::fclose(f);
    if (parent == self) kill(static_cast<pid_t>(pid), SIGKILL);
  }
  closedir(proc);
}
