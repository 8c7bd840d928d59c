/*
 * Prints the text from greet(), so it needs both the header and the linked library.
 */
#include <stdio.h>
#include "greet.h"
int main(void) { puts(greet()); return 0; }
