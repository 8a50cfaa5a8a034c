// Win32 process start and end: the command line, DPI awareness, the data folder beside tavro.exe, the one exit.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sound_device.h"
#include "platform/win32/win32_backend.h"

namespace {

bool IsFolder(const wchar_t* path) {
  const DWORD a = GetFileAttributesW(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A shortcut or a double-click may start the program in a folder without data/. When the
// folder holding tavro.exe has one, work there instead.
void EnterProgramFolder() {
  if (IsFolder(L"data")) return;
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return;
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    if (path.size() >= 32768) return;
    path.resize(path.size() * 2);
  }
  const size_t cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return;
  path.resize(cut);
  if (IsFolder((path + L"\\data").c_str())) SetCurrentDirectoryW(path.c_str());
}

// The frame is drawn pixel for pixel: ask the system not to stretch the window on displays
// scaled above 100 %. Per-monitor awareness where the system offers it, else system-wide.
void MarkDpiAware() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user = GetModuleHandleW(L"user32.dll");
  FARPROC p = user ? GetProcAddress(user, "SetProcessDpiAwarenessContext") : nullptr;
  if (p && reinterpret_cast<SetContext>(reinterpret_cast<void*>(p))(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
    return;
  SetProcessDPIAware();
}

}  // namespace

bool PlatformInit(int argc, char** argv) {
  PlatformSetCommandLine(argc, argv);
  MarkDpiAware();
  EnterProgramFolder();
  Win32RaiseTimerResolution();
  return true;
}

void PlatformExit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  SoundDeviceClose();  // stops the mixing thread if the shell has not already
  Win32RestoreTimerResolution();
  std::exit(code);
}
