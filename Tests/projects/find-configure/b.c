/* Middle link of the chain: adds 1 to c() and returns 2 to a(). */
int c(void); int b(void) { return c() + 1; }
