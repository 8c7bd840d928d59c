/* Exits with 0 when the two linked functions add up to 7. */
int st_value(void);
int sh_value(void);

int main(void)
{
  return st_value() + sh_value() == 7 ? 0 : 1;
}
