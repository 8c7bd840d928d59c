/*
 * Measures a C string through std::string, for callers written in C.
 */
#include <string>
// The unmangled name lets main.c link to it; s must be non-null and end in a null byte.
extern "C" int cxx_length(const char* s)
{
  return static_cast<int>(std::string(s).size());
}
