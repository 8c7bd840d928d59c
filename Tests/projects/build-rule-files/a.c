/* Returns the constant 1 and depends on no other code. */
int a(void) { return 1; }
