/*
 * Prints "changed" or "plain" as CHANGED is defined at compile time, so switching needs a
 * recompile.
 */
#include <stdio.h>

int main(void)
{
#ifdef CHANGED
  puts("changed");
#else
  puts("plain");
#endif
  return 0;
}
