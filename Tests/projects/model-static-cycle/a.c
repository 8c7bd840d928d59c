/* a1 calls b1 in b.c, which calls a2 back here, so each file needs the other: 2 + 1 + 1 = 4. */
int b1(void);
int a1(void)
{
  return b1() + 1;
}
/* Ends the chain by calling nothing, so the mutual use never becomes recursion. */
int a2(void)
{
  return 2;
}
