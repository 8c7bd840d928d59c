/* Supplies the 4 in the sum of 7 that prog.c checks. */
int sh_value(void) { return 4; }
