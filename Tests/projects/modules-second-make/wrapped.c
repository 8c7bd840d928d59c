/* Returns 2 * n, so 21 gives 42; n beyond half the int range would overflow. */
int twice(int n) { return 2 * n; }
