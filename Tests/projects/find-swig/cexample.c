/* Doubles a factorial computed by fact, which has to be linked in. */
int fact(int n);

int twice_fact(int n)
{
  return 2 * fact(n);
}
