#ifndef plLBDepend_h
#define plLBDepend_h

#include "Generators/plMakeDepend.h"

#include <string>

// The include walker of output_required_files(): reads include lines
// written at the start of a line, and follows each included header to
// its implementation file (.cxx, .cpp, .c or .txx) when one exists.
class plLBDepend : public plMakeDepend
{
protected:
  void DependWalk(plDependInformation* info) override;

private:
  // The first implementation file of the root that exists as written or
  // on the search path; empty when none does.
  std::string FindImplementation(std::string const& root) const;
};

#endif
