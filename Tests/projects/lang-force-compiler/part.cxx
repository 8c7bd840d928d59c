// Supplies the 2; extern "C" gives it the unmangled name that main.cxx asks for.
extern "C" int part_cxx(void)
{
  return 2;
}
