/* The middle of the chain: b1 adds 1 to a2() from a.c, giving 3 to a1. */
int a2(void);
int b1(void)
{
  return a2() + 1;
}
