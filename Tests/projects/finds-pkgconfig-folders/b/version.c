/*
 * Prints the version reported by the linked zlib, not by its header.
 */
#include <stdio.h>
#include <zlib.h>

int main(void)
{
  printf("%s\n", zlibVersion());
  return 0;
}
