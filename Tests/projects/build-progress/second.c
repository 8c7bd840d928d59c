/* Supplies the 0 that becomes the exit value of first.c. */
int second(void) { return 0; }
