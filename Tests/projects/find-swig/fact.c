/* Computes a factorial recursively; values up to 1 give 1, and 12 is the largest input whose
   result fits a 32-bit int. */
int fact(int n)
{
  return n <= 1 ? 1 : n * fact(n - 1);
}
