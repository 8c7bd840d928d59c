/*
 * Prints VALUE; gen.h must exist before this is compiled, and VALUE must be an int.
 */
#include <stdio.h>
#include "gen.h"

int main(void)
{
  printf("value %d\n", VALUE);
  return 0;
}
