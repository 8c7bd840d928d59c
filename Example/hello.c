#include "config.h"
#include "greet.h"

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
  char line[256];
  if (argc > 1 && strcmp(argv[1], "--version") == 0) {
#ifdef HAVE_UNISTD_H
    printf("hello %s, built where unistd.h exists\n", GREET_VERSION);
#else
    printf("hello %s, built where unistd.h is missing\n", GREET_VERSION);
#endif
    return 0;
  }
  greet(line, sizeof line, argc > 1 ? argv[1] : NULL);
  puts(line);
  return 0;
}
