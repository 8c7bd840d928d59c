#include "Generators/plOrderDirectoriesConstraintLibrary.h"

#include "Generators/plOrderDirectories.h"

#include <ostream>

plOrderDirectoriesConstraintLibrary::plOrderDirectoriesConstraintLibrary(
  plOrderDirectories* od, std::string const& file)
  : plOrderDirectoriesConstraint(od, file)
{
}

void plOrderDirectoriesConstraintLibrary::Report(std::ostream& e)
{
  e << "link library [" << this->FileName << "]";
}

bool plOrderDirectoriesConstraintLibrary::FindConflict(std::string const& dir)
{
  if (this->FileMayConflict(dir, this->FileName)) {
    return true;
  }
  // A library of the same base name with another extension may be found
  // first: a shared library may hide an archive and the reverse.
  std::vector<std::string> const& exts = this->OD->LinkExtensions;
  if (exts.empty() || !this->OD->RemoveLibraryExtension.find(this->FileName)) {
    return false;
  }
  std::string base = this->OD->RemoveLibraryExtension.match_text(1);
  std::string ext = this->OD->RemoveLibraryExtension.match_text(2);
  for (std::string const& other : exts) {
    if (other != ext && this->FileMayConflict(dir, base + other)) {
      return true;
    }
  }
  return false;
}
