/*
 * Builds twice on add, so a change to add affects both.
 */
#include "arith.h"

int add(int a, int b) { return a + b; }
int twice(int a) { return add(a, a); }
