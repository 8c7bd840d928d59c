/* Returns 7, the number that main.c prints. */
int calc(void) { return 7; }
