#ifndef plKestoInstallationType_h
#define plKestoInstallationType_h

#include <string>

// A named selection of components an installer offers.
class plKestoInstallationType
{
public:
  std::string Name;
  std::string DisplayName;
  // Position in creation order within the generator, from 1.
  unsigned int Ordinal = 0;
};

#endif
