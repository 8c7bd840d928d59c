/*
 * Prints 42, the sum of 40 from foo.c and 2 from part.c, so both must be linked.
 */
#include <stdio.h>

int foo(void);
int part(void);

int main(void)
{
  printf("%d\n", foo() + part());
  return 0;
}
