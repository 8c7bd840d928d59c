/*
 * Prints greet()'s string and a newline; the prototype is repeated by hand and must match greet.c.
 */
#include <stdio.h>
const char* greet(void);
int main(void) { puts(greet()); return 0; }
