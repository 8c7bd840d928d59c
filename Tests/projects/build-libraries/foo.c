/* Supplies 40 of the 42 that main.c prints. */
int foo(void) { return 40; }
