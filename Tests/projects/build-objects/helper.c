/* Returns one more than part_1(), which another object must define. */
int part_1(void);

int helper(void)
{
  return part_1() + 1;
}
