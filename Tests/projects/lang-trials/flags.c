/*
 * Prints QUOTED, which must expand to a string, and adds no newline of its own.
 */
#include <stdio.h>
int main(void)
{
  printf("%s", QUOTED);
  return 0;
}
