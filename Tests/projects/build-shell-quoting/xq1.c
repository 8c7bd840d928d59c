/* Supplies the 1 in the sum of 15 that main.c checks. */
int one(void) { return 1; }
