/*
 * Calls the C++ function cxx_length from C and prints 5 for "plimo".
 */
#include <stdio.h>
int cxx_length(const char* s);
int main(void)
{
  printf("%d\n", cxx_length("plimo"));
  return 0;
}
