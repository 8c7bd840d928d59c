/* Returns 1, which differs from the 2 of sh.c. */
int st(void)
{
  return 1;
}
