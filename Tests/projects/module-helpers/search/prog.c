/* Makes duo()'s result the exit status, so 0 is the result that counts as success. */
int duo(void);

int main(void)
{
  return duo();
}
