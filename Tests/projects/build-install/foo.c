/* Supplies the 6 that main.c beside it prints. */
int foo(void) { return 6; }
