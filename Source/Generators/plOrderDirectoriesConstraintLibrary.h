#ifndef plOrderDirectoriesConstraintLibrary_h
#define plOrderDirectoriesConstraintLibrary_h

#include "Generators/plOrderDirectoriesConstraint.h"

#include <string>

// A library the linker must find by name; a library of the same base name
// with another library extension may be found instead.
class plOrderDirectoriesConstraintLibrary
  : public plOrderDirectoriesConstraint
{
public:
  plOrderDirectoriesConstraintLibrary(plOrderDirectories* od,
                                      std::string const& file);

  void Report(std::ostream& e) override;
  bool FindConflict(std::string const& dir) override;
};

#endif
