/* Returns the constant 2 and depends on no other code. */
int b(void) { return 2; }
