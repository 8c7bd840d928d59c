/*
 * Leaves the printing to greet; greet.h sits in include/, so that directory must be on the include
 * path.
 */
#include "greet.h"

int main(void)
{
  greet();
  return 0;
}
