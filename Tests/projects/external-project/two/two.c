/*
 * Returns TWO_WORD, a macro that must be defined for this to compile.
 */
#include "one.h"
#include "two.h"

const char* two_word(void) { return TWO_WORD; }
