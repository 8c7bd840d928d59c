/*
 * Prints 5 from util(); the header lies in lib, so that directory must be on the include path.
 */
#include "util.h"
#include <stdio.h>

int main(void)
{
  printf("%d\n", util());
  return 0;
}
