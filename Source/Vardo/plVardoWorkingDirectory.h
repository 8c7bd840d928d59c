#ifndef plVardoWorkingDirectory_h
#define plVardoWorkingDirectory_h

#include "ostra/SystemTools.h"

#include <string>

// Remembers the working directory and changes back to it when it goes, on
// every path out of a scope.
class plVardoWorkingDirectory
{
public:
  plVardoWorkingDirectory()
    : Dir(plsys::SystemTools::GetCurrentWorkingDirectory())
  {
  }
  ~plVardoWorkingDirectory()
  {
    plsys::SystemTools::ChangeDirectory(this->Dir.c_str());
  }
  plVardoWorkingDirectory(const plVardoWorkingDirectory&) = delete;
  plVardoWorkingDirectory& operator=(const plVardoWorkingDirectory&) = delete;

  const std::string& Get() const { return this->Dir; }

private:
  std::string Dir;
};

#endif
