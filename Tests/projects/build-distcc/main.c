/*
 * Prints the result of part(), 42 when linked with part.c beside it.
 */
#include <stdio.h>
int part(void);
int main(void)
{
  printf("%d\n", part());
  return 0;
}
