/* Reads raw 16-bit stereo and prints, for the left channel between two frame numbers, the RMS
   and the highest normalised correlation of the sound with itself LAG frames later (LAG - 64
   to LAG + 64): near 1 when the stretch repeats at that lag. Exit 1 on a bad file or range.
     lag_correlation FILE FROM TO LAG */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 5) return 1;
  const long from = atol(argv[2]), to = atol(argv[3]), lag = atol(argv[4]);
  FILE* f = fopen(argv[1], "rb");
  if (!f || from < 0 || to <= from + lag + 64 || lag < 64) return 1;
  const long n = to - from;
  short* x = malloc(sizeof(short) * (size_t)n);
  if (!x || fseek(f, from * 4, SEEK_SET) != 0) return 1;
  short frame[2];
  for (long i = 0; i < n; ++i) {
    if (fread(frame, sizeof frame, 1, f) != 1) return 1;
    x[i] = frame[0];
  }
  fclose(f);
  double energy = 0;
  for (long i = 0; i < n; ++i) energy += (double)x[i] * x[i];
  double best = -1;
  for (long d = lag - 64; d <= lag + 64; ++d) {
    double xy = 0, xx = 0, yy = 0;
    for (long i = 0; i + d < n; ++i) {
      xy += (double)x[i] * x[i + d];
      xx += (double)x[i] * x[i];
      yy += (double)x[i + d] * x[i + d];
    }
    const double c = (xx > 0 && yy > 0) ? xy / sqrt(xx * yy) : 0;
    if (c > best) best = c;
  }
  printf("%.3f %.0f\n", best, sqrt(energy / n));
  free(x);
  return 0;
}
