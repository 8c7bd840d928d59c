/* Adds two integers; prog.c and user.c each declare it themselves. */
int st_add(int a, int b) { return a + b; }
