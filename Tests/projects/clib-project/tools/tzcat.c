/*
 * Command-line front end to the round trip: prints the compressed size of its first argument, or
 * the version and type sizes for --version. Exit status 2 means a missing argument, 1 a failed
 * round trip.
 */
#include "config.h"
#include <tinyz/tinyz.h>
#include <stdio.h>
#include <string.h>
int main(int argc, char **argv)
{
  size_t packed;
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
    printf("tzcat %s (void* %d bytes, long long %d)\n", tinyz_version(), SIZEOF_VOID_P, SIZEOF_LONG_LONG);
    return 0;
  }
  if (argc < 2) { fprintf(stderr, "usage: tzcat text\n"); return 2; }
  if (!tinyz_roundtrip(argv[1], &packed)) { printf("roundtrip failed\n"); return 1; }
  printf("packed %s into %lu bytes\n", argv[1], (unsigned long)packed);
  return 0;
}
