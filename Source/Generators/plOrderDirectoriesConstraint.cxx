/*
 * Checks one library against the directories of a search path and records rivals as graph edges or
 * as warning text. AddDirectory must run before FindConflicts, because the edges carry the index
 * it stores. Which file names count as rivals is left to the derived class's FindConflict.
 */
#include "Generators/plOrderDirectoriesConstraint.h"

#include "Generators/plGlobalGenerator.h"
#include "Generators/plOrderDirectories.h"
#include "ostra/SystemTools.h"

#include <ostream>
#include <set>

plOrderDirectoriesConstraint::plOrderDirectoriesConstraint(
  plOrderDirectories* od, std::string const& file)
  : OD(od)
  , GlobalGenerator(od->GlobalGenerator)
  , FullPath(file)
  , Directory(plsys::SystemTools::GetFilenamePath(file))
  , FileName(plsys::SystemTools::GetFilenameName(file))
  , DirectoryIndex(-1)
{
}

plOrderDirectoriesConstraint::~plOrderDirectoriesConstraint() = default;

void plOrderDirectoriesConstraint::AddDirectory()
{
  this->DirectoryIndex = this->OD->AddOriginalDirectory(this->Directory);
}

void plOrderDirectoriesConstraint::FindConflicts(unsigned int index)
{
  std::vector<std::string> const& dirs = this->OD->OriginalDirectories;
  for (unsigned int i = 0; i < dirs.size(); ++i) {
    if (dirs[i] != this->Directory && this->FindConflict(dirs[i])) {
      // The edge is filed under the rival's directory. For a library in directory 2 and a rival in
      // directory 0, row 0 receives (2, index), so 2 is listed before 0.
      this->OD->ConflictGraph[i].emplace_back(this->DirectoryIndex,
                                              static_cast<int>(index));
    }
  }
}

void plOrderDirectoriesConstraint::FindImplicitConflicts(std::ostream& w)
{
  bool first = true;
  for (std::string const& dir : this->OD->OriginalDirectories) {
    if (dir == this->Directory || !this->FindConflict(dir)) {
      continue;
    }
    // The heading waits for the first conflict, so a library without one writes nothing and the
    // caller can take empty text to mean no warning.
    if (first) {
      first = false;
      w << "  ";
      this->Report(w);
      w << " in " << this->Directory << " may be hidden by files in:\n";
    }
    w << "    " << dir << "\n";
  }
}

bool plOrderDirectoriesConstraint::FileMayConflict(std::string const& dir,
                                                   std::string const& name)
{
  std::string file = dir + "/" + name;
  if (plsys::SystemTools::FileExists(file.c_str(), true)) {
    // A link to the library itself finds the right file.
    return !plsys::SystemTools::SameFile(this->FullPath.c_str(),
                                         file.c_str());
  }
  // The build may produce a file of that name there.
  std::set<std::string> const& files =
    this->GlobalGenerator->GetDirectoryContent(dir, false);
  return files.find(name) != files.end();
}
