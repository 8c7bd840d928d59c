/*
 * Prints the word from greet_word; puts adds the newline.
 */
#include "greet.h"
#include <stdio.h>
int main(void)
{
  puts(greet_word());
  return 0;
}
