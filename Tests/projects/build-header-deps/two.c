/*
 * Prints 2, taken from two.h when this file is compiled.
 */
#include "two.h"
#include <stdio.h>

int main(void)
{
  printf("%d\n", TWO);
  return 0;
}
