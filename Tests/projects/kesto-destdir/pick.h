/* Declares pick for callers; it must be kept in step with pick.c, which does not include it. */
int pick(int a, int b);
