/* Prints the size of the X pointer's current image and how many of its pixels are not fully
   transparent (0 when the pointer is hidden). Exit 1 without a display. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 1;
  unsigned long seen = 0;
  for (int i = 0; i < image->width * image->height; ++i)
    if ((image->pixels[i] >> 24) & 0xff) ++seen;
  printf("%d %d %lu\n", image->width, image->height, seen);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
