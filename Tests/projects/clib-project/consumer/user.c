/*
 * Prints the library version and the round-trip result, which is 1 on success.
 */
#include <tinyz/tinyz.h>
#include <stdio.h>
int main(void) { size_t n; printf("%s %d\n", tinyz_version(), tinyz_roundtrip("xyz", &n)); return 0; }
