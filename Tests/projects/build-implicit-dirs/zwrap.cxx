// <cstdlib> finds <stdlib.h> with #include_next: only when /usr/include
// keeps its place behind the C++ headers.
#include <cstdlib>
#include <zlib.h>
#include "own.h"

extern "C" int zwrap_ok(void)
{
  return std::abs(zlibVersion()[0] == ZLIB_VERSION[0] ? -1 : 0);
}
