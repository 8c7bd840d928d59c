/*
 * Tells whether a directory could give the runtime loader another file than the wanted library.
 * The constructor settles the soname, given or guessed from the file, and FindConflict tests it,
 * or looks for names that begin with the file name when none is known.
 */
#include "Generators/plOrderDirectoriesConstraintSOName.h"

#include "Generators/plGlobalGenerator.h"
#include "System/plSystemTools.h"

#include <ostream>
#include <set>

plOrderDirectoriesConstraintSOName::plOrderDirectoriesConstraintSOName(
  plOrderDirectories* od, std::string const& file, const char* soname)
  : plOrderDirectoriesConstraint(od, file)
  , SOName(soname ? soname : "")
{
  if (this->SOName.empty()) {
    std::string guess;
    if (plSystemTools::GuessLibrarySOName(file, guess)) {
      this->SOName = guess;
    }
  }
}

void plOrderDirectoriesConstraintSOName::Report(std::ostream& e)
{
  e << "runtime library [";
  e << (this->SOName.empty() ? this->FileName : this->SOName);
  e << "]";
}

bool plOrderDirectoriesConstraintSOName::FindConflict(std::string const& dir)
{
  if (!this->SOName.empty()) {
    return this->FileMayConflict(dir, this->SOName);
  }
  if (this->FileName.empty()) {
    return false;
  }
  // Without a soname any file whose name begins with the library's file
  // name, such as a versioned link, may be loaded instead.
  std::set<std::string> const& files =
    this->GlobalGenerator->GetDirectoryContent(dir, true);
  // For "libfoo.so" the bound is "libfoo.sp", and "libfoo.so.1" sorts between them. back() needs a
  // character, hence the empty check above.
  std::string high = this->FileName;
  ++high.back();
  auto it = files.lower_bound(this->FileName);
  return it != files.end() && *it <= high;
}
