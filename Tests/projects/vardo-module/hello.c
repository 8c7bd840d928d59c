/*
 * Prints hello and a newline, allocates nothing itself and exits 0.
 */
#include <stdio.h>

int main(void)
{
  puts("hello");
  return 0;
}
