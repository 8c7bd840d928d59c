/*
 * Prints the argument count and each argument in angle brackets, then exits 3 rather than 0.
 */
#include <stdio.h>
int main(int argc, char* argv[])
{
  int i;
  printf("argc=%d", argc);
  /* Starting at 1 skips the program name, which argc still counts: a and "b c" print argc=3 <a> <b
     c>. */
  for (i = 1; i < argc; ++i) {
    printf(" <%s>", argv[i]);
  }
  return 3;
}
