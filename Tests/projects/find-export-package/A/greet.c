/*
 * Returns a string literal, so callers must neither modify nor free it.
 */
#include "greet.h"
const char* greet(void) { return "hello from A"; }
