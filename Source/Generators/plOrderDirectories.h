#ifndef plOrderDirectories_h
#define plOrderDirectories_h

#include "ostra/RegularExpression.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class plGlobalGenerator;
class plOrderDirectoriesConstraint;
class plTarget;

// Orders the directories of one search path of one target so that every
// directory holding a needed library comes before the directories holding
// a file that could be found in its place.  Where that is impossible it
// warns (once per kind) and still lists every directory once.
class plOrderDirectories
{
public:
  // The purpose names the path in warnings ("linker search path").
  plOrderDirectories(plGlobalGenerator* gg, plTarget* target,
                     const char* purpose);
  ~plOrderDirectories();

  // A shared library the runtime loader must find; soname may be null.
  void AddRuntimeLibrary(std::string const& fullPath,
                         const char* soname = nullptr);
  // A library the linker must find by name; SetLinkExtensionInfo first.
  void AddLinkLibrary(std::string const& fullPath);
  // Directories wanted on the path before the libraries' own.
  void AddUserDirectories(std::vector<std::string> const& extra);
  // Directories wanted on the path after the libraries' own.
  void AddLanguageDirectories(std::vector<std::string> const& dirs);
  // Directories the tools search by themselves; never listed.
  void SetImplicitDirectories(std::set<std::string> const& implicitDirs);
  // The library extensions and a pattern whose first group is a file name
  // without its extension and whose second group is the extension.
  void SetLinkExtensionInfo(std::vector<std::string> const& linkExtensions,
                            std::string const& linkExtensionRegex);

  // Computed on the first call; all additions must come before it.
  std::vector<std::string> const& GetOrderedDirectories();

private:
  friend class plOrderDirectoriesConstraint;
  friend class plOrderDirectoriesConstraintLibrary;

  // (directory index that must come first, constraint index)
  typedef std::pair<int, int> ConflictPair;
  class ConflictList : public std::vector<ConflictPair>
  {
  };

  void CollectOriginalDirectories();
  int AddOriginalDirectory(std::string const& dir);
  void AddOriginalDirectories(std::vector<std::string> const& dirs);
  void FindConflicts();
  void FindImplicitConflicts();
  void OrderDirectories();
  void VisitDirectory(unsigned int i);
  void DiagnoseCycle();
  bool IsImplicitDirectory(std::string const& dir) const;

  plGlobalGenerator* GlobalGenerator; // not owned
  plTarget* Target;                   // not owned
  std::string Purpose;

  bool Computed;
  std::vector<std::string> OrderedDirectories;

  // A constraint's position in ConstraintEntries is its constraint index.
  std::vector<std::unique_ptr<plOrderDirectoriesConstraint>>
    ConstraintEntries;
  std::vector<std::unique_ptr<plOrderDirectoriesConstraint>>
    ImplicitDirEntries;
  std::vector<std::string> UserDirectories;
  std::vector<std::string> LanguageDirectories;

  std::vector<std::string> LinkExtensions;
  plsys::RegularExpression RemoveLibraryExtension;

  std::set<std::string> ImplicitDirectories;
  // Full paths already given, so each makes one constraint of its kind.
  std::set<std::string> EmittedConstraintSOName;
  std::set<std::string> EmittedConstraintLibrary;

  // Distinct directories; a directory's position is its directory index.
  std::vector<std::string> OriginalDirectories;
  std::map<std::string, int> DirectoryIndex;
  // Per directory: the walk that visited it (0 before any) and whether it
  // is still on the path of that walk.
  std::vector<int> DirectoryVisited;
  std::vector<bool> DirectoryOnPath;
  int WalkId;
  bool CycleDiagnosed;
  // Per directory i: the directories that must precede it and why.
  std::vector<ConflictList> ConflictGraph;
};

#endif
