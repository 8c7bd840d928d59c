/*
 * Prints foo() + bar(), which is 5 + 2 = 7 with foo.c and bar.c linked in.
 */
#include <stdio.h>
#include "foo.h"
int bar(void);
int main(void)
{
  printf("%d\n", foo() + bar());
  return 0;
}
