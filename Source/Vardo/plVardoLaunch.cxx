#include "Vardo/plVardoLaunch.h"

#include <iostream>

int plVardoLaunch::Main(int, const char* const*)
{
  std::cerr << "vardo --launch is not available yet.\n";
  return 1;
}
