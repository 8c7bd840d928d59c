/* Returns 1 under the declaration that fw.h gives. */
int fw(void) { return 1; }
