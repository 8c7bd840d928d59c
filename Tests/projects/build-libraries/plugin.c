/* Returns 1 and is not called by main.c beside it. */
int plugin(void) { return 1; }
