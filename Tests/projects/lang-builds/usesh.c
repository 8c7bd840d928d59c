/*
 * Prints 42, the result of twice(21) from shared.c, through a prototype written out here.
 */
#include <stdio.h>
int twice(int x);
int main(void)
{
  printf("%d\n", twice(21));
  return 0;
}
