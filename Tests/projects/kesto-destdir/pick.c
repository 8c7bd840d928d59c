/* Returns the larger of two ints; equal values take the b branch, with the same result. */
int pick(int a, int b) { return a > b ? a : b; }
