/*
 * Calls one OpenAL function, so building it needs both the header and the library.
 */
#include <stdio.h>
#include "al.h"

int main(void)
{
  puts((const char*)alGetString(AL_VERSION));
  return 0;
}
