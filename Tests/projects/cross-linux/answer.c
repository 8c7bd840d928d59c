/*
 * Prints one line and exits with status 42, which a shell treats as failure.
 */
#include <stdio.h>
int main(void)
{
  puts("the answer");
  return 42;
}
