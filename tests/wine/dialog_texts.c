/* Reads the controls of another program's dialogs, as the installer tests need them:
     dialog_texts list TITLE      every visible top-level window whose title begins with TITLE
                                  (an installer adds the page's name), then each of its
                                  visible descendants, one line each: a tab-separated class,
                                  screen rectangle "x y w h", 1 when enabled, check state
                                  (buttons; -1 for others), tree item height and count (tree
                                  views; 0 0 for others) and text (newlines as \n)
   Exit 0 on success, 1 when no such window is found, 2 on bad arguments. Texts are printed in
   UTF-8. */
#include <windows.h>

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

static WCHAR title[512];
static HWND found;

static void Utf8(const WCHAR* text, char* out, int size) {
  if (!WideCharToMultiByte(CP_UTF8, 0, text, -1, out, size, NULL, NULL)) out[0] = 0;
}

/* The text of a control of another process (GetWindowText reads only captions there). */
static void TextOf(HWND window, WCHAR* text, int size) {
  DWORD_PTR got = 0;
  text[0] = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, (WPARAM)size, (LPARAM)text, SMTO_ABORTIFHUNG, 2000, &got)) text[0] = 0;
  text[size - 1] = 0;
}

static BOOL CALLBACK ListChild(HWND child, LPARAM unused) {
  static WCHAR text[16384];
  static char line[65536];
  char cls[64], utf8[49152];
  RECT r;
  DWORD_PTR check = (DWORD_PTR)-1, height = 0, count = 0;
  (void)unused;
  if (!IsWindowVisible(child)) return TRUE;
  GetClassNameA(child, cls, sizeof cls);
  GetWindowRect(child, &r);
  if (!_stricmp(cls, "Button")) SendMessageTimeoutW(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &check);
  if (!_stricmp(cls, WC_TREEVIEWA)) {
    SendMessageTimeoutW(child, TVM_GETITEMHEIGHT, 0, 0, SMTO_ABORTIFHUNG, 2000, &height);
    SendMessageTimeoutW(child, TVM_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
  }
  TextOf(child, text, sizeof text / sizeof text[0]);
  Utf8(text, utf8, sizeof utf8);
  int n = 0;
  for (const char* c = utf8; *c && n < (int)sizeof line - 3; ++c) {
    if (*c == '\n' && c > utf8 && c[-1] == '\r') continue;  /* CR LF, as CR alone, is one line end */
    if (*c == '\r' || *c == '\n') { line[n++] = '\\'; line[n++] = 'n'; continue; }
    line[n++] = *c;
  }
  line[n] = 0;
  printf("%s\t%ld %ld %ld %ld\t%d\t%d\t%d %d\t%s\n", cls, r.left, r.top, r.right - r.left, r.bottom - r.top,
         IsWindowEnabled(child) ? 1 : 0, (int)(INT_PTR)check, (int)height, (int)count, line);
  return TRUE;
}

static BOOL CALLBACK ListTop(HWND window, LPARAM unused) {
  WCHAR text[512];
  char utf8[1536];
  (void)unused;
  if (!IsWindowVisible(window)) return TRUE;
  TextOf(window, text, sizeof text / sizeof text[0]);
  if (wcsncmp(text, title, wcslen(title))) return TRUE;
  Utf8(text, utf8, sizeof utf8);
  printf("window\t%s\n", utf8);
  found = window;
  EnumChildWindows(window, ListChild, 0);
  return TRUE;
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (!MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, title, 512)) return 2;
  if (!strcmp(argv[1], "list")) {
    EnumWindows(ListTop, 0);
    return found ? 0 : 1;
  }
  return 2;
}
