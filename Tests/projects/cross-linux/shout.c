/*
 * Prints the label, the number and the result on one line.
 */
#include <stdio.h>
void shout(const char* what, int n, int root)
{
  printf("shout: the %s of %d is %d\n", what, n, root);
}
