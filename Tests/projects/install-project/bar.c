/* Supplies the 2 that app.c adds; foo.h does not declare bar, so app.c carries its own prototype. */
int bar(void)
{
  return 2;
}
