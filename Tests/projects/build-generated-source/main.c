/*
 * Prints the result of answer(), which is only declared here, so another object must define it.
 */
#include <stdio.h>

int answer(void);

int main(void)
{
  printf("%d\n", answer());
  return 0;
}
