/* Sets the system's screen-reader flag (SPI_SETSCREENREADER) as a screen reader does when it
   starts, kept in the user's settings so that programs started after it see it: "on" or "off".
   Exit 0 when set, 1 when the system refused, 2 on a bad argument.
     screen_reader on|off */
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 2 || (strcmp(argv[1], "on") && strcmp(argv[1], "off"))) return 2;
  const BOOL on = !strcmp(argv[1], "on");
  if (!SystemParametersInfoA(SPI_SETSCREENREADER, on, NULL, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE)) return 1;
  BOOL now = !on;
  SystemParametersInfoA(SPI_GETSCREENREADER, 0, &now, 0);
  return now == on ? 0 : 1;
}
