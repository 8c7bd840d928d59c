#include <stdlib.h>
#include <string.h>

/* Loses the block it allocates: the memory check reports a leak. */
int main(void)
{
  char* lost = malloc(64);
  strcpy(lost, "lost");
  lost = 0;
  return 0;
}
