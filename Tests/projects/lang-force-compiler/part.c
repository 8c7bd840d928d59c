/* Supplies the 40; compiled as C++ its name would be mangled and main.cxx could not link to it. */
int part_c(void)
{
  return 40;
}
