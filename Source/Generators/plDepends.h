#ifndef plDepends_h
#define plDepends_h

#include "Generators/plDependsInternal.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class plDependsFolders;
class plDependsTarget;
class plFileTimeComparison;
class plLocalGenerator;
class plMakefile;

// The scanner of the implicit dependencies of one target and language:
// writes depend.make and depend.internal, checks the recorded dependencies
// and clears them.  The languages' scanners derive from it.
class plDepends
{
public:
  // The files one object depends on, in the order depend.internal lists
  // them.
  typedef std::vector<std::string> DependencyVector;

  // What a scan found for one object.
  struct ScannedList
  {
    std::set<std::string> Dependees;
    // The dependees read in the scan's own tick, with the size and the
    // digest of the text read: a later look that finds the same text
    // knows the file unchanged.
    struct Text
    {
      long long Size;
      std::string Digest;
    };
    std::map<std::string, Text> TickTexts;
    // Files looked for at a path, and names looked for along the include
    // folders, and not found.
    std::set<std::string> Absent;
    std::set<std::string> Searched;
  };

  // What the check found for one block of the internal file.
  enum Verdict : unsigned char
  {
    BlockValid,
    // Its list is scanned again.
    BlockStale,
    // And its object is built again: a dependee is gone, or not older
    // than the object.
    BlockStaleObject
  };

  // A scanner without a local generator can only Check and Clear.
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
  // The target whose objects a new list may show out of date: each such
  // object is noted for the step to remove.  Not owned; may be null.
  void SetTarget(plDependsTarget* target) { this->Target = target; }
  // The time taken before this scan read any file (the file system's
  // clock): each list it makes is recorded as scanned then.
  void SetScanTime(long long nanoseconds) { this->ScanTime = nanoseconds; }
  // The blocks of the last check and its verdicts: a valid block is
  // written again as it stands, without a scan.  Not owned; may be null.
  void SetPrevious(plDependsInternal const* previous,
                   std::vector<Verdict> const* verdicts)
  {
    this->Previous = previous;
    this->PreviousVerdicts = verdicts;
  }

  // The last block of the object scanned next, where a caller scans one
  // stale object: not owned; null for none.
  void SetLastBlock(plDependsInternal const* in,
                    plDependsInternal::Block const* block)
  {
    this->LastBlockIn = in;
    this->LastBlock = block;
  }

  // Scans every source and object pair of the language; false when a scan
  // failed.
  bool Write(std::ostream& makeDepends, std::ostream& internalDepends);
  // Scans one pair as Write does, obj converted as Write converts it.
  bool WriteObject(const char* src, const char* obj,
                   std::ostream& makeDepends, std::ostream& internalDepends)
  {
    return this->WriteDependencies(src, obj, makeDepends, internalDepends);
  }
  // Reads the internal file and judges each block; false when a list is
  // out of date or the file cannot be read as a file.  A list is out of
  // date when it names no dependee, a dependee is gone or changed since
  // the list's time, or a file the scan did not find is there now; its
  // object is to be built again when the dependee is gone or not older
  // than the object.  A dependee of the scan's own tick is unchanged when
  // its text is the one the scan read and the object is not older.
  // Touches no file.
  bool Check(const char* internalFile);
  // Check in two steps: the read, false when the file cannot be read as
  // a file, then the judgement of what was read.
  bool ReadChecked(const char* internalFile)
  {
    return this->Checked.Read(internalFile);
  }
  bool CheckRead() { return this->Checked.WasRead() && this->CheckBlocks(); }
  plDependsInternal const& GetChecked() const { return this->Checked; }
  std::vector<Verdict> const& GetVerdicts() const { return this->Verdicts; }
  // The dependees the check found not older than their lists: a scan reads
  // them again whatever a cache says of them (a file moved in with an old
  // time looks unchanged to it).
  std::set<std::string> const& GetChangedFiles() const
  {
    return this->ChangedFiles;
  }
  void SetChangedFiles(std::set<std::string> const* changed)
  {
    this->Changed = changed;
  }
  // The step's own verdict of a block: its object is about to be built.
  void SetVerdict(std::size_t block, Verdict verdict)
  {
    this->Verdicts[block] = verdict;
  }
  // Replaces the file by an empty dependencies file.
  void Clear(const char* file);
  // The MD5 a "#size" mark records of a regular file's text; empty when it
  // cannot be read.
  static std::string FileDigest(std::string const& path);
  // The include folders of the language, as the directory information
  // gives them.
  static void ReadIncludePath(plMakefile* mf, std::string const& lang,
                              std::vector<std::string>& path);

  // An object whose new list shows it out of date, and why.
  struct OutdatedObject
  {
    std::string Object;
    std::string Why;
  };
  // The objects of the lists written so far that make must build again
  // though it may not tell it: the step removes them before the lists are
  // written to their files.
  std::vector<OutdatedObject> const& GetOutdatedObjects() const
  {
    return this->Outdated;
  }

protected:
  // obj is relative to the top build directory, as it is named on disk.
  // The base writes nothing and fails.
  virtual bool WriteDependencies(const char* src, const char* obj,
                                 std::ostream& makeDepends,
                                 std::ostream& internalDepends);
  virtual bool Finalize(std::ostream& makeDepends,
                        std::ostream& internalDepends);
  void SetIncludePathFromLanguage(const char* lang);
  // The one name of a found file, however an include reached it: its full
  // path without "." and ".." components where the shorter path opens the
  // same file, else with the directory before its last ".." resolved as
  // the system resolves it (a symbolic link on the way).
  std::string FoundFileName(std::string const& path);
  // The object's block of the last check when it is still valid; null
  // otherwise.
  plDependsInternal::Block const* FindValidBlock(std::string_view obj) const;
  // The block's lines after the object's, as the internal file holds them.
  std::string_view BlockBody(plDependsInternal::Block const& block) const;
  std::string_view BlockDependee(std::size_t i) const
  {
    return this->Previous->GetDependee(i);
  }
  // The object's new block: its line, its times, its dependees and what
  // was looked for and not found.  An object the list shows out of date
  // is noted to be removed.  Changes count from the scan, or from the
  // object's time when the object stays and is older: it may have been
  // made from texts older than the scan.
  void WriteBlock(std::ostream& internalDepends, std::string const& obj,
                  ScannedList const& list);
  // The object's line of depend.make: the object and the dependees make
  // can be given, all on one line (make appends each further line of a
  // target by walking the list it has); an empty line without them.
  void WriteRuleLine(std::string const& obj,
                     std::vector<std::string_view> const& deps,
                     std::ostream& makeDepends);
  void WriteRuleLine(std::string const& obj, std::set<std::string> const& deps,
                     std::ostream& makeDepends);
  // The list with only the files and names not found that the object's
  // last block found: a folder's change matters for a header that went,
  // not for one that was never there.  False when there is no last block
  // to tell, or nothing was missed.
  bool GoneSinceLastScan(std::string const& obj, ScannedList const& list,
                         ScannedList& gone) const;
  // Whether make is about to compile the object from the source: it is
  // missing, or older than the source or the target's flags.  Its headers
  // are then read as the compile reads them, whatever the include cache
  // says.
  bool AboutToCompile(std::string const& obj, const char* src);

  std::string WorkingDirectory;
  plLocalGenerator* LocalGenerator; // not owned
  bool Verbose;
  plFileTimeComparison* FileTimeComparer; // not owned
  std::string Language;
  std::string TargetDirectory;
  std::vector<std::string> IncludePath;
  long long ScanTime = 0;
  std::set<std::string> const* Changed = nullptr; // not owned
  plDependsTarget* Target = nullptr;              // not owned

private:
  // Each block's verdict into Verdicts; false when any is stale, or a
  // dependee line outside a block names a missing file.
  bool CheckBlocks();
  Verdict CheckDependees(plDependsInternal::Block const& block);
  // The verdict of a dependee that is gone or changed since the block's
  // time.
  Verdict CheckDependee(plDependsInternal::Block const& block,
                        std::size_t i);
  // Whether a file the block's scan did not find is there now.
  bool CheckNotFound(plDependsInternal::Block const& block,
                     plDependsFolders& folders);
  void Report(std::string const& text) const;

  plDependsInternal Checked;
  std::vector<Verdict> Verdicts;
  std::set<std::string> ChangedFiles;
  plDependsInternal const* Previous = nullptr;
  std::vector<Verdict> const* PreviousVerdicts = nullptr;
  plDependsInternal const* LastBlockIn = nullptr;
  plDependsInternal::Block const* LastBlock = nullptr;
  // Relative paths and paths with dot components to their FoundFileName.
  std::map<std::string, std::string> FoundFileNames;
  // A header's name in depend.make, by its full path: most headers are
  // named for many objects.
  std::unordered_map<std::string, std::string> DependRuleNames;
  std::vector<OutdatedObject> Outdated;
  std::string FullWorkingDirectory; // set on the first relative path
};

#endif
