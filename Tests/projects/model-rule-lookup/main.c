/*
 * Prints two macros and table() on one line, so two headers and a linked function are needed to
 * build it.
 */
#include <stdio.h>
#include "gen/config.h"
#include "two/level.h"
int table(void);
int main(void)
{
  printf("%d %d %d\n", CONFIG_VALUE, LEVEL, table());
  return 0;
}
