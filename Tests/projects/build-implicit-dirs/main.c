/*
 * Prints 7 when zwrap_ok() finds matching first characters in the zlib versions (1 + 2 + 4),
 * otherwise 6.
 */
#include <stdio.h>
#include "own.h"
#include "sys.h"

int zwrap_ok(void);

int main(void)
{
  printf("%d\n", zwrap_ok() + OWN + SYS);
  return 0;
}
