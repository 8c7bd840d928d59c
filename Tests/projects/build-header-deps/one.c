/*
 * Prints 1, taken from one.h when this file is compiled.
 */
#include "one.h"
#include <stdio.h>

int main(void)
{
  printf("%d\n", ONE);
  return 0;
}
