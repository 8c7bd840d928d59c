/*
 * Returns GREETING, which must expand to something usable as a const char* when this is compiled.
 */
#include "config.h"
const char* greet(void) { return GREETING; }
