/*
 * Prints hello and exits 0, with no arguments or input needed.
 */
#include <stdio.h>
int main(void)
{
  printf("hello\n");
  return 0;
}
