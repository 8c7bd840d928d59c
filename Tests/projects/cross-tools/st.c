/* Supplies the 3 in the sum of 7 that prog.c checks. */
int st_value(void) { return 3; }
