#ifndef plsys_Glob_h
#define plsys_Glob_h

#include <memory>
#include <string>
#include <vector>

namespace plsys {

class DirectoryWalk;
struct GlobInternals;

// Expands a shell-style path pattern ("*", "?" and bracket sets in any
// component) into the existing files that match, in the order the system
// lists each directory. Wildcards never match "/"; matching is
// case-sensitive.
class Glob
{
public:
  Glob();
  ~Glob();
  Glob(const Glob&) = delete;
  Glob& operator=(const Glob&) = delete;

  // Replaces the results; always true: unreadable directories and
  // components that are not valid patterns simply contribute nothing,
  // other failures are told by GetFailures.
  bool FindFiles(const std::string& pattern);

  // Results of the last FindFiles: full paths, or relative to the base.
  std::vector<std::string>& GetFiles();

  // Results are made relative to this directory; null or empty: full paths.
  void SetRelative(const char* dir);
  // Null when no base is set.
  const char* GetRelative() const;

  // Descend without limit below the last component.
  void SetRecursive(bool recurse) { this->recursive = recurse; }
  bool GetRecursive() const { return this->recursive; }

  // While descending below the last component, also enter symbolic links
  // to directories; a link that a component before it matches is entered
  // either way.  A folder listed as a folder is never entered through a
  // link swapped in for it since.
  void SetFollowSymlinks(bool follow) { this->followSymlinks = follow; }
  bool GetFollowSymlinks() const { return this->followSymlinks; }

  // Links to directories entered below the last component so far, over
  // all FindFiles calls.
  int GetSymlinksFollowed() const { return this->symlinksFollowed; }

  // The links of the last FindFiles that were not entered because they
  // lead back to a directory the walk was inside (a cycle of links).
  std::vector<std::string> const& GetSkippedCycles() const;

  // The directories that the walks of the last FindFiles could not enter
  // or get back into, with the system's reason.  One that cannot be read
  // (no permission) or is gone meanwhile is not listed: it contributes
  // nothing.
  struct Failure
  {
    std::string Path;
    std::string Reason;
  };
  std::vector<Failure> const& GetFailures() const;

  // The shell pattern as an expression of plsys::RegularExpression,
  // anchored at both ends when wholeString is set. keepCase has no effect.
  static std::string PatternToRegex(const std::string& pattern, bool wholeString = true,
                                    bool keepCase = false);

private:
  void AddExpression(const char* component);
  void ProcessDirectory(std::string::size_type index, const std::string& dir);
  void RecurseDirectory(const std::string& dir);
  void EnterDirectory(DirectoryWalk& walk, bool belowLast);
  void AddFailure(const std::string& path);
  void AddUnlistedFailure(const std::string& path);
  void AddFile(std::vector<std::string>& files, const char* path);

  std::unique_ptr<GlobInternals> internals;
  bool recursive;
  std::string relativeBase;
  bool followSymlinks;
  int symlinksFollowed;
};

} // namespace plsys

#endif
