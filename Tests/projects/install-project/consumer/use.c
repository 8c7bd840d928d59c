/*
 * Prints twice foo()'s result, so 10 when foo.c's 5 is linked in.
 */
#include <stdio.h>
#include "foo.h"
int main(void)
{
  printf("%d\n", foo() * 2);
  return 0;
}
