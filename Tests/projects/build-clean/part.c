/* Returns the constant 3 and depends on no other code. */
int part(void) { return 3; }
