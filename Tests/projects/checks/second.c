/* Provides a single external function that takes nothing and returns zero. */
int second_function(void)
{
  return 0;
}
