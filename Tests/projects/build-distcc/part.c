/* Supplies the 42 that main.c beside it prints. */
int part(void) { return 42; }
