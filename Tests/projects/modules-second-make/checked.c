/*
 * Prints SIZEOF_LONG_LONG and STAMP, which must both be int values when this is compiled.
 */
#include <stdio.h>
#include "config.h"
#include "stamp.h"

int main(void)
{
  printf("long long %d stamp %d\n", SIZEOF_LONG_LONG, STAMP);
  return 0;
}
