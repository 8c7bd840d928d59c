/*
 * Prints 4 while naming only a1; the linker must still resolve b1 and a2 between a.c and b.c.
 */
#include <stdio.h>
int a1(void);
int main(void)
{
  printf("%d\n", a1());
  return 0;
}
