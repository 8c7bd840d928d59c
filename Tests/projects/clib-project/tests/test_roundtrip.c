/*
 * Round-trips a highly repetitive string and fails with 1 unless it comes back intact.
 */
#include <tinyz/tinyz.h>
#include <stdio.h>
int main(void)
{
  size_t n;
  if (!tinyz_roundtrip("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", &n)) return 1;
  printf("ok %lu\n", (unsigned long)n);
  return 0;
}
