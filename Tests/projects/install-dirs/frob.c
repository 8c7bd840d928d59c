/* Returns 7; frob.h is not included, so the compiler does not compare the two declarations. */
int frob(void) { return 7; }
