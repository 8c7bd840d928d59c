/*
 * Prints the version string of the linked GLU library.
 */
#include <GL/glu.h>
#include <stdio.h>

int main(void)
{
  printf("GLU %s\n", (const char*)gluGetString(GLU_VERSION));
  return 0;
}
