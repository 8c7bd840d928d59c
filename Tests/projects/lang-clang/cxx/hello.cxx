/*
 * Prints the std::string from greet(), so both sources must be built against the same C++ standard
 * library.
 */
#include <iostream>
#include <string>

std::string greet();

int main()
{
  std::cout << greet() << std::endl;
  return 0;
}
