// Win32 process start and end: the command line, DPI awareness, the data roots beside tavro.exe, console requests and output, the one exit.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/data_roots.h"
#include "platform/file_names.h"
#include "platform/sound_device.h"
#include "platform/win32/win32_backend.h"

namespace {

DWORD mainThread = 0;

// UTF-8 of a wide path with '/' separators; empty when it cannot be converted.
std::string Utf8Path(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n) - 1);
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::wstring ProgramFile() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

// The user's own data folder: %LOCALAPPDATA%\Tavro\data; empty without LOCALAPPDATA.
std::string UserFolder() {
  std::wstring base(MAX_PATH, L'\0');
  DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), static_cast<DWORD>(base.size()));
  if (n >= base.size()) {
    base.resize(n);
    n = GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), static_cast<DWORD>(base.size()));
  }
  if (n == 0 || n >= base.size()) return {};
  base.resize(n);
  return Utf8Path(base + L"\\Tavro\\data");
}

// Chooses the data roots. An installed game (a marker beside tavro.exe, or a program folder
// whose data cannot be written) reads its content there and writes into the user's folder.
// A portable folder is used as it is: when the working folder holds no game content and the
// folder of tavro.exe does (a shortcut or a double-click may start it elsewhere, or where an
// unrelated data\ lies), it works there instead.
void ChooseDataFolder() {
  const std::wstring program = ProgramFile();
  const std::string utf8 = Utf8Path(program);
  if (utf8.empty() || UseProgramFolderRoots(utf8.c_str(), UserFolder().c_str())) return;
  if (DataRootHoldsContent("data")) return;
  const size_t cut = program.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return;
  const std::string folder = utf8.substr(0, utf8.find_last_of('/')) + "/data";
  if (DataRootHoldsContent(folder.c_str())) SetCurrentDirectoryW(program.substr(0, cut).c_str());
}

// Ctrl+C, Ctrl+Break and the console's close ask the window to close, as its close button
// does, and close a message box that is up, so the program leaves through its one exit.
BOOL WINAPI ConsoleRequest(DWORD type) {
  if (mainThread) Win32CloseMessageBoxes(mainThread);
  if (!Win32Window.handle) ExitProcess(1);
  PostMessageW(Win32Window.handle, WM_CLOSE, 0, 0);
  // The system ends the process once this returns from a console close, log-off or shut-down:
  // give the main thread the time to leave through its exit first.
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) Sleep(5000);
  return TRUE;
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

// Whether a standard handle leads to a file, a pipe or a console.
bool Leads(HANDLE h) { return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN; }

}  // namespace

// The game's own name and usage, with where a Windows game keeps its data.
constexpr ProgramInfo kWindowsInfo{nullptr, nullptr,
    "The game uses data\\ in the working folder when it holds the game's content, or\n"
    "else the data\\ beside tavro.exe. An installed game (or one whose folder cannot\n"
    "be written, such as Program Files) reads %LOCALAPPDATA%\\Tavro\\data over the\n"
    "installed content and writes only there; its high scores are in hscore.zbx there.\n"};
const ProgramInfo* PlatformProgramInfo() { return &kWindowsInfo; }

// A console shell starts a windows-subsystem program without its standard handles unless it
// redirects them: then the text goes to the shell's console (the parent's, or the one already
// attached). The C streams of such a start cannot be reopened (msvcrt refuses a stream that
// began without a handle), so the console is written directly.
void PlatformWriteInfo(const char* text) {
  if (Leads(GetStdHandle(STD_OUTPUT_HANDLE))) {
    std::fputs(text, stdout);
    std::fflush(stdout);
    return;
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;  // denied: attached
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteConsoleA(console, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr);
  CloseHandle(console);
}

bool PlatformInit(int argc, char** argv) {
  PlatformSetCommandLine(argc, argv);
  MarkDpiAware();
  ChooseDataFolder();
  mainThread = GetCurrentThreadId();
  SetConsoleCtrlHandler(ConsoleRequest, TRUE);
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
