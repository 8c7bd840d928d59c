/*
 * Prints "mine 42" by calling mine(), which reaches base() in turn.
 */
#include <stdio.h>

int mine(void);

int main(void)
{
  printf("mine %d\n", mine());
  return 0;
}
