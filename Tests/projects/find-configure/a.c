/* Adds 1 to b(), which gives 3 when c() returns 1. */
int b(void); int a(void) { return b() + 1; }
