/* Returns the constant 2, with no input and no state. */
int util(void) { return 2; }
