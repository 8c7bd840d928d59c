/*
 * Prints ANSWER; config.h must exist before this is compiled, and ANSWER must be an int.
 */
#include <stdio.h>
#include "config.h"
int main(void)
{
  printf("%d\n", ANSWER);
  return 0;
}
