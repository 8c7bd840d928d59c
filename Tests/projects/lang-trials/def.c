/*
 * Compiles only with NEEDED defined and FROM_INCLUDE non-zero, then exits 0 only if SPACED is "a
 * b".
 */
#include <string.h>
#include "trialinc.h"
#if !defined(NEEDED) || !FROM_INCLUDE
#error the definitions did not arrive
#endif
int main(void) { return strcmp(SPACED, "a b") != 0; }
