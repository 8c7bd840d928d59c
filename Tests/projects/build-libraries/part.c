/* Supplies the 2 that main.c adds to foo(). */
int part(void) { return 2; }
