/*
 * Prints scaled(2), seven() and BASE, the 10 that C code reads from asmdefs.h.
 */
#include <stdio.h>
#include "asmdefs.h"

int scaled(int x);
int seven(void);

int main(void)
{
  printf("%d %d %d\n", scaled(2), seven(), BASE);
  return 0;
}
