/* components_leptonica: the reference runs of run_components_bench.sh.
 *   components_leptonica cc PAGE RUNS      time pixConnCompBB (8-connected) on PAGE binarized
 *                                          at 128, in-process; prints best and mean ms
 *   components_leptonica bin IN OUT        read an 8-bit page, threshold at 128, widen back to
 *                                          8 bits and write a PackBits TIFF (a whole process) */
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
  if (argc == 4 && strcmp(argv[1], "cc") == 0) {
    PIX *gray = pixRead(argv[2]);
    if (!gray) return 2;
    PIX *bin = pixThresholdToBinary(gray, 128);
    int runs = atoi(argv[3]), count = 0;
    double best = 1e30, total = 0;
    for (int i = 0; i < runs; ++i) {
      double start = nowMs();
      BOXA *boxa = pixConnCompBB(bin, 8);
      double ms = nowMs() - start;
      count = boxaGetCount(boxa);
      boxaDestroy(&boxa);
      total += ms;
      if (ms < best) best = ms;
    }
    printf("%.2f %.2f %d\n", best, total / runs, count);
    pixDestroy(&bin);
    pixDestroy(&gray);
    return 0;
  }
  if (argc == 4 && strcmp(argv[1], "bin") == 0) {
    PIX *gray = pixRead(argv[2]);
    if (!gray) return 2;
    PIX *bin = pixThresholdToBinary(gray, 128);
    PIX *wide = pixConvert1To8(NULL, bin, 255, 0);
    int rc = pixWrite(argv[3], wide, IFF_TIFF_PACKBITS);
    pixDestroy(&wide);
    pixDestroy(&bin);
    pixDestroy(&gray);
    return rc;
  }
  fprintf(stderr, "usage: components_leptonica cc PAGE RUNS | bin IN OUT\n");
  return 1;
}
