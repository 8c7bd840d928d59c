#include "sh.h"
#include <sstream>

// C++ inside, so the DLL needs the compiler's run-time DLLs.
extern "C" int sh_twice(int x)
{
  std::ostringstream out;
  out << x * 2;
  int twice = 0;
  std::istringstream(out.str()) >> twice;
  return twice;
}
