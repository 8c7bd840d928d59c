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
  // Check leaves the valid lists to FillValidDependencies, for a caller
  // that may need none.
  void SetDeferValidLists(bool defer) { this->DeferValidLists = defer; }

  // Scans every source and object pair of the language; false when a scan
  // failed.
  bool Write(std::ostream& makeDepends, std::ostream& internalDepends);
  // Scans one pair as Write does, obj converted as Write converts it.
  bool WriteObject(const char* src, const char* obj,
                   std::ostream& makeDepends, std::ostream& internalDepends)
  {
    return this->WriteDependencies(src, obj, makeDepends, internalDepends);
  }
  // False when a recorded dependency is out of date or the internal file
  // cannot be read; depend.make is then cleared and the internal file
  // deleted, and validDeps holds the lists still valid.
  bool Check(const char* makeFile, const char* internalFile,
             DependencyMap& validDeps);
  // Replaces the file by an empty dependencies file.
  void Clear(const char* file);

  // What the last Check read, for a rewrite of the stale lists alone: the
  // internal file's text; whether each of its blocks (a depender and its
  // dependees, in order) is out of date; what depend.make held before the
  // check cleared it, empty when it did not.
  std::string const& GetCheckedInternal() const
  {
    return this->CheckedInternal;
  }
  std::vector<bool> const& GetStaleBlocks() const { return this->StaleBlocks; }
  std::string const& GetClearedMakeDepends() const
  {
    return this->ClearedMakeDepends;
  }
  // The lists of the last Check that are still valid.
  void FillValidDependencies(DependencyMap& validDeps) const;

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
  std::string CheckedInternal;
  std::vector<bool> StaleBlocks;
  std::string ClearedMakeDepends;
  bool DeferValidLists = false;

private:
  // Relative paths and paths with dot components to their FoundFileName.
  std::map<std::string, std::string> FoundFileNames;
  std::string FullWorkingDirectory; // set on the first relative path
};

#endif
