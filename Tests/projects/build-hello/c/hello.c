/*
 * Prints one fixed line, with the line feed added by puts, and exits with 0.
 */
#include <stdio.h>

int main(void)
{
  puts("Hello, world");
  return 0;
}
