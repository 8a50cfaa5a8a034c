/* Starts a program the way a console shell of Windows starts a windows-subsystem one: without
   the shell's standard handles ("nohandles": STARTF_USESTDHANDLES with none) or without the
   shell's console as well ("detached": DETACHED_PROCESS). Waits for it; exits with its code,
   or 99 when it cannot be started, 2 on a bad argument.
     run_detached nohandles|detached PROGRAM [ARGS...] */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  STARTUPINFOA start;
  memset(&start, 0, sizeof start);
  start.cb = sizeof start;
  DWORD flags = 0;
  if (!strcmp(argv[1], "nohandles")) start.dwFlags = STARTF_USESTDHANDLES;
  else if (!strcmp(argv[1], "detached")) flags = DETACHED_PROCESS;
  else return 2;
  char line[4096] = "";
  size_t used = 0;
  for (int i = 2; i < argc; ++i) {
    const int n = snprintf(line + used, sizeof line - used, "%s\"%s\"", i > 2 ? " " : "", argv[i]);
    if (n < 0 || (size_t)n >= sizeof line - used) return 2;
    used += (size_t)n;
  }
  PROCESS_INFORMATION child;
  if (!CreateProcessA(NULL, line, NULL, NULL, FALSE, flags, NULL, NULL, &start, &child)) return 99;
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 99;
  GetExitCodeProcess(child.hProcess, &code);
  return (int)code;
}
