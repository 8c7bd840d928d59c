/*
 * Returns a string literal, which lives as long as the program and must not be changed or freed.
 */
#include "greet.h"
const char* greet_word(void) { return "hello"; }
