/* Returns 2, where st.c returns 1, so a caller can tell the two apart. */
int sh(void)
{
  return 2;
}
