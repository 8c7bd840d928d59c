/* Ends the call chain with the constant that b() builds on. */
int c(void) { return 1; }
