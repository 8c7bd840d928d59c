/*
 * Prints the result of foo(), 6 when linked with foo.c beside it.
 */
#include <stdio.h>
int foo(void);
int main(void)
{
  printf("%d\n", foo());
  return 0;
}
