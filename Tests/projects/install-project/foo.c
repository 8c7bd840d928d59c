/* Returns the 5 behind the output of both app.c and consumer/use.c; changing it changes both. */
int foo(void)
{
  return 5;
}
