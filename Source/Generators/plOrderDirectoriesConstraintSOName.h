#ifndef plOrderDirectoriesConstraintSOName_h
#define plOrderDirectoriesConstraintSOName_h

#include "Generators/plOrderDirectoriesConstraint.h"

#include <string>

// A shared library the runtime loader must find, by soname when known.
class plOrderDirectoriesConstraintSOName : public plOrderDirectoriesConstraint
{
public:
  // Without a soname one is read from the file when it tells.
  plOrderDirectoriesConstraintSOName(plOrderDirectories* od,
                                     std::string const& file,
                                     const char* soname);

  void Report(std::ostream& e) override;
  bool FindConflict(std::string const& dir) override;

private:
  std::string SOName;
};

#endif
