/*
 * Adds 40 from part.c and 2 from part.cxx, and prints "board 42".
 */
#include <cstdio>

extern "C" int part_c(void);
extern "C" int part_cxx(void);

int main()
{
  std::printf("board %d\n", part_c() + part_cxx());
  return 0;
}
