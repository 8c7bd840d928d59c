/*
 * Calls both libraries and prints "user 2 8", from 1 + 1 and twice 4.
 */
#include <stdio.h>
#include "sh.h"
int st_add(int, int);
int main(void)
{
  printf("user %d %d\n", st_add(1, 1), sh_twice(4));
  return 0;
}
