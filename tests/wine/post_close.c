/* Asks the game's main window (class and title "Tavro:") alone to close, as another program or
   the taskbar does: "close" posts WM_CLOSE, "sysclose" the system menu's Close (WM_SYSCOMMAND
   SC_CLOSE). Exit 0 once posted, 1 without such a window, 2 on a bad argument.
     post_close close|sysclose */
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  HWND window = FindWindowA("Tavro:", "Tavro:");
  if (!window) return 1;
  if (!strcmp(argv[1], "close")) return PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
  if (!strcmp(argv[1], "sysclose")) return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
  return 2;
}
