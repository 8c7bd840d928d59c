/*
 * Prints hi and a newline; including greet.h has the compiler check this definition against the
 * prototype.
 */
#include "greet.h"
#include <stdio.h>

void greet(void)
{
  puts("hi");
}
