#ifndef plMakeDepend_h
#define plMakeDepend_h

#include "ostra/RegularExpression.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class plDependInformation;
class plMakefile;

// The older include walker: builds, in memory, the graph of the files that
// one file includes, directly and through other included files.  A walker
// serves one analysis; its nodes live until it is destroyed.
class plMakeDepend
{
public:
  plMakeDepend();
  virtual ~plMakeDepend();

  // Takes the directory's include and complain expressions and its
  // include directories, with variable references expanded, as search
  // directories.
  virtual void SetMakefile(plMakefile* makefile);
  // Appends one search directory, as given.
  virtual void AddSearchPath(const char* path);

  // The node of the file with its dependencies generated; never null.
  const plDependInformation* FindDependencies(const char* file);

protected:
  // Scans the node's file for include lines and adds each name that the
  // include expression finds.  Called once per node, for an existing file.
  virtual void DependWalk(plDependInformation* info);
  // Makes the included name a dependency of the node, with its own
  // dependencies generated.
  virtual void AddDependency(plDependInformation* info, const char* file);

  // Generates a node's dependencies once.
  void GenerateDependInformation(plDependInformation* info);
  // The node of the name, created on first use.
  plDependInformation* GetDependInformation(const char* file,
                                            const char* extraPath);
  // The full path of the name: as written from the working directory, on
  // the search directories, then in extraPath; the name itself when it is
  // found nowhere.
  std::string FullPath(const char* file, const char* extraPath);

  plMakefile* Makefile; // not owned
  bool ReportSkippedIncludes;
  plsys::RegularExpression IncludeFileExpression;
  plsys::RegularExpression ComplainFileExpression;
  std::vector<std::string> SearchDirectories;

private:
  // Whether a file, not a directory, exists at path.
  static bool IsFile(std::string const& path);
  // Whether a source file of the directory stands for the missing file,
  // which then keeps or takes that path.
  bool FindSourceFile(plDependInformation* info, std::string const& path);

  // Keyed by the path FullPath gave for the node.
  std::map<std::string, std::unique_ptr<plDependInformation>> NodeTable;
  // Resolutions by search key (the including file's directory, or empty)
  // and name as written.
  std::map<std::string, std::map<std::string, std::string>> PathCache;
};

#endif
