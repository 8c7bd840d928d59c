#include "greet.h"

#include <stdio.h>
#include <string.h>

static int failures;

static void expect(const char *name, size_t size, const char *want)
{
  char out[64];
  greet(out, size, name);
  if (strcmp(out, want) != 0) {
    printf("greet(\"%s\", %u): \"%s\", want \"%s\"\n", name ? name : "(null)",
           (unsigned)size, out, want);
    ++failures;
  }
}

int main(void)
{
  expect(NULL, 64, "Hello, world!");
  expect("Ada", 64, "Hello, Ada!");
  expect("Ada", 6, "Hello");
  return failures != 0;
}
