/* Returns 2 * x; x must stay within half the int range, as signed overflow is undefined. */
int twice(int x) { return 2 * x; }
