/*
 * Prints one word from each of two libraries, separated by a space.
 */
#include <stdio.h>
#include "one.h"
#include "two.h"

int main(void)
{
  printf("%s %s\n", one_word(), two_word());
  return 0;
}
