// Entry of the plimo program.
#include "plVersion.h"

#include <cstring>
#include <iostream>

namespace {

bool IsVersionOption(const char* arg)
{
  return strcmp(arg, "--version") == 0 || strcmp(arg, "-version") == 0 ||
    strcmp(arg, "/V") == 0;
}

} // namespace

int main(int argc, char** argv)
{
  for (int i = 1; i < argc; ++i) {
    if (IsVersionOption(argv[i])) {
      std::cout << "plimo version " << plVersion::GetPlimoVersion() << "\n";
      return 0;
    }
  }
  std::cerr << "plimo: configuring is not available yet\n";
  return 1;
}
