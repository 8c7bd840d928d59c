#include "greet.h"

#include <stdio.h>

size_t greet(char *out, size_t size, const char *name)
{
  int n = snprintf(out, size, "Hello, %s!", name ? name : "world");
  return n < 0 ? 0 : (size_t)n;
}
