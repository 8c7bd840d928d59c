/*
 * Prints the result of helper(), which in turn needs part_1() at link time.
 */
#include <stdio.h>

int helper(void);

int main(void)
{
  printf("%d\n", helper());
  return 0;
}
