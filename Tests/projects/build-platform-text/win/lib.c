/* Returns the constant 1 and depends on no other code. */
int f(void) { return 1; }
