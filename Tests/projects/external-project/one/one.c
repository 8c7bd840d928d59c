/*
 * Joins string literals at compile time, so the last part tells which value of PATCHED was used.
 */
#include "one.h"
#include "one-config.h"
#include "patched.h"

const char* one_word(void) { return ONE_WORD "/" ONE_JOINED "/" PATCHED; }
