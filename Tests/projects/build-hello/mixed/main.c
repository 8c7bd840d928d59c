/*
 * Prints "3 words", the count coming from the C++ function in words.cxx.
 */
#include <stdio.h>

int count_words(const char* text);

int main(void)
{
  printf("%d words\n", count_words("one two three"));
  return 0;
}
