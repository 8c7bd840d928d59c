/*
 * Writes a one-line C source that defines table() to the file named by its single argument.
 */
#include <stdio.h>
int main(int argc, char* argv[])
{
  FILE* f;
  /* The count is tested first, so argv[1] is opened only when exactly one argument was given. */
  if (argc != 2 || !(f = fopen(argv[1], "w"))) {
    return 1;
  }
  fprintf(f, "int table(void) { return 7; }\n");
  /* Closing flushes the buffered text, so a write that fails only now still gives exit status 1. */
  return fclose(f) != 0;
}
