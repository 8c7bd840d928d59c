/* Exits with 0 only when the five results add up to 15, as 1 + 2 + 3 + 4 + 5 does. */
int one(void);
int two(void);
int three(void);
int four(void);
int five(void);
int main(void)
{
  return one() + two() + three() + four() + five() == 15 ? 0 : 1;
}
