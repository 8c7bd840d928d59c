/*
 * Prints one fixed line, which shows that the C compiler and linker gave a program that runs.
 */
#include <stdio.h>

int main(void)
{
  printf("c works\n");
  return 0;
}
