/* components_leptonica: the reference runs of run_components_bench.sh.
 *   components_leptonica cc PAGE RUNS      time pixConnCompBB (8-connected) on PAGE binarized
 *                                          at 128, in-process; prints the best wall time,
 *                                          the mean processor time (ms) and the count
 *   components_leptonica bin IN OUT        read an 8-bit page, threshold at 128, widen back to
 *                                          8 bits and write a PackBits TIFF (a whole process)
 *   components_leptonica boxes PAGE        read a 1-bit page and print the count and the box
 *                                          (x, y, width, height) of each 8-connected component,
 *                                          as `zonecut genbox` does (a whole process) */
#include <leptonica/allheaders.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double clockMs(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv) {
  if (argc == 4 && strcmp(argv[1], "cc") == 0) {
    PIX *gray = pixRead(argv[2]);
    if (!gray) return 2;
    PIX *bin = pixThresholdToBinary(gray, 128);
    int runs = atoi(argv[3]), count = 0;
    double best = 1e30, cpu = 0;
    for (int i = 0; i < runs; ++i) {
      double start = clockMs(CLOCK_MONOTONIC), startCpu = clockMs(CLOCK_PROCESS_CPUTIME_ID);
      BOXA *boxa = pixConnCompBB(bin, 8);
      double ms = clockMs(CLOCK_MONOTONIC) - start;
      cpu += clockMs(CLOCK_PROCESS_CPUTIME_ID) - startCpu;
      count = boxaGetCount(boxa);
      boxaDestroy(&boxa);
      if (ms < best) best = ms;
    }
    printf("%.2f %.2f %d\n", best, cpu / runs, count);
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
  if (argc == 3 && strcmp(argv[1], "boxes") == 0) {
    PIX *page = pixRead(argv[2]);
    if (!page || pixGetDepth(page) != 1) return 2;
    BOXA *boxa = pixConnCompBB(page, 8);
    int count = boxaGetCount(boxa);
    printf("%d\n", count);
    for (int i = 0; i < count; ++i) {
      l_int32 x, y, w, h;
      boxaGetBoxGeometry(boxa, i, &x, &y, &w, &h);
      printf("%d\t%d\t%d\t%d\n", x, y, w, h);
    }
    boxaDestroy(&boxa);
    pixDestroy(&page);
    return 0;
  }
  fprintf(stderr, "usage: components_leptonica cc PAGE RUNS | bin IN OUT | boxes PAGE\n");
  return 1;
}
