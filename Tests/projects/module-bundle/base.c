/* Returns the 40 to which mine() in mine.c adds 2. */
int base(void) { return 40; }
