#ifndef plDepends_h
#define plDepends_h

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class plFileTimeComparison;
class plLocalGenerator;

// The scanner of the implicit dependencies of one target and language:
// writes depend.make and depend.internal, checks the recorded dependencies
// and clears them.  The languages' scanners derive from it.
class plDepends
{
public:
  // The files one object depends on, in the order depend.internal lists
  // them.
  typedef std::vector<std::string> DependencyVector;
  // Keyed by object name exactly as depend.internal writes it.
  typedef std::map<std::string, DependencyVector> DependencyMap;

  // A scanner without a local generator can only Clear.
  explicit plDepends(plLocalGenerator* lg = nullptr,
                     const char* targetDir = "");
  virtual ~plDepends();
  plDepends(const plDepends&) = delete;
  plDepends& operator=(const plDepends&) = delete;

  void SetWorkingDirectory(const char* dir) { this->WorkingDirectory = dir; }
  void SetLocalGenerator(plLocalGenerator* lg) { this->LocalGenerator = lg; }
  void SetVerbose(bool verbose) { this->Verbose = verbose; }
  void SetFileTimeComparer(plFileTimeComparison* fc)
  {
    this->FileTimeComparer = fc;
  }
  void SetLanguage(const char* lang) { this->Language = lang; }
  void SetTargetDirectory(const char* dir) { this->TargetDirectory = dir; }
  // Check fills the valid lists even when every one is up to date (a scan
  // follows anyway); otherwise only when one is not.
  void SetValidListsWanted(bool wanted) { this->ValidListsWanted = wanted; }

  // Scans every source and object pair of the language; false when a scan
  // failed.
  bool Write(std::ostream& makeDepends, std::ostream& internalDepends);
  // False when a recorded dependency is out of date or the internal file
  // cannot be read; depend.make is then cleared and the internal file
  // deleted, validDeps holds the lists still valid and oldMakeDepends
  // (when given) what depend.make held before.
  bool Check(const char* makeFile, const char* internalFile,
             DependencyMap& validDeps,
             std::string* oldMakeDepends = nullptr);
  // Replaces the file by an empty dependencies file.
  void Clear(const char* file);

protected:
  // obj is relative to the top build directory, as it is named on disk.
  // The base writes nothing and fails.
  virtual bool WriteDependencies(const char* src, const char* obj,
                                 std::ostream& makeDepends,
                                 std::ostream& internalDepends);
  virtual bool CheckDependencies(std::istream& internalDepends,
                                 DependencyMap& validDeps);
  virtual bool Finalize(std::ostream& makeDepends,
                        std::ostream& internalDepends);
  // The lists of the internal file's text whose blocks (a depender and its
  // dependees, in order) are not stale.
  static void FillValidDependencies(std::string const& text,
                                    std::vector<bool> const& stale,
                                    DependencyMap& validDeps);
  void SetIncludePathFromLanguage(const char* lang);
  // The one name of a found file, however an include reached it: its full
  // path without "." and ".." components where the shorter path opens the
  // same file, else with the directory before its last ".." resolved as
  // the system resolves it (a symbolic link on the way).
  std::string FoundFileName(std::string const& path);

  std::string WorkingDirectory;
  plLocalGenerator* LocalGenerator; // not owned
  bool Verbose;
  plFileTimeComparison* FileTimeComparer; // not owned
  std::string Language;
  std::string TargetDirectory;
  std::vector<std::string> IncludePath;
  // The internal file Check reads: its time is that of the last scan.
  std::string InternalDependFile;
  bool ValidListsWanted = false;

private:
  // Relative paths and paths with dot components to their FoundFileName.
  std::map<std::string, std::string> FoundFileNames;
  std::string FullWorkingDirectory; // set on the first relative path
};

#endif
