/* Returns the constant 1, whatever was called before it. */
int gui(void) { return 1; }
