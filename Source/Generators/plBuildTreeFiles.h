#ifndef plBuildTreeFiles_h
#define plBuildTreeFiles_h

#include <set>
#include <string>

class plGlobalGenerator;
class plLocalGenerator;
class plTarget;

// The files the generation writes into the build tree and those its build
// writes there: the build files, the install and test scripts, the
// configured files, the targets' files, the outputs of custom commands and
// the install manifests.  The source package of an in-source build leaves
// them out.
class plBuildTreeFiles
{
public:
  explicit plBuildTreeFiles(plGlobalGenerator* gg);
  // Writes a script that sets PLIMO_BUILD_TREE_FILES to the full paths;
  // false when the file cannot be written (the error is reported).
  bool Write(std::string const& file) const;

private:
  void AddDirectory(plLocalGenerator* lg);
  void AddTarget(plTarget& target, const char* config);
  void Add(std::string const& dir, std::string const& name);

  std::set<std::string> Files; // sorted, each once
};

#endif
