#ifndef plOrderDirectoriesConstraint_h
#define plOrderDirectoriesConstraint_h

#include <iosfwd>
#include <string>

class plGlobalGenerator;
class plOrderDirectories;

// One library's demand on a search path: its directory must come before
// every other directory holding a file that may be found in its place.
class plOrderDirectoriesConstraint
{
public:
  plOrderDirectoriesConstraint(plOrderDirectories* od,
                               std::string const& file);
  virtual ~plOrderDirectoriesConstraint();

  // Writes a short description of the library.
  virtual void Report(std::ostream& e) = 0;
  // True when dir holds a file that may be found instead of the library.
  virtual bool FindConflict(std::string const& dir) = 0;

  // Records the library's directory among the orderer's directories.
  void AddDirectory();
  // Adds to the conflict graph every directory that may hide the library;
  // index is this constraint's index.
  void FindConflicts(unsigned int index);
  // Appends to w the directories that may hide a library that lies in an
  // implicit directory.
  void FindImplicitConflicts(std::ostream& w);

  std::string const& GetDirectory() const { return this->Directory; }

protected:
  // Whether dir/name exists (and is not the library itself) or will be
  // produced by the build.
  bool FileMayConflict(std::string const& dir, std::string const& name);

  plOrderDirectories* OD;             // not owned
  plGlobalGenerator* GlobalGenerator; // not owned
  std::string FullPath;
  std::string Directory;
  std::string FileName;
  // Index of Directory among the orderer's directories; -1 until recorded.
  int DirectoryIndex;
};

#endif
