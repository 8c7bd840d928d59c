/*
 * Prints table(), which is 7 when the source written by gen.c is linked in.
 */
#include <stdio.h>
int table(void);
int main(void)
{
  printf("%d\n", table());
  return 0;
}
