/*
 * Prints calc()'s result, 7, so it has to be linked with calc.c.
 */
#include <stdio.h>
int calc(void);
int main(void)
{
  printf("%d\n", calc());
  return 0;
}
