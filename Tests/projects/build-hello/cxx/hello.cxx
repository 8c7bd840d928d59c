/*
 * Prints one fixed line through iostream, so it needs the C++ library at link time.
 */
#include <iostream>

int main()
{
  std::cout << "Hello from C++" << std::endl;
  return 0;
}
