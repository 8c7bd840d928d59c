#ifndef plDependsC_h
#define plDependsC_h

#include "Generators/plDepends.h"

#include "ostra/FileContents.h"
#include "ostra/RegularExpression.h"

#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class plDependsMakeLines;

// The scanner of C, C++ and resource sources: follows the include lines
// breadth-first through the include path and keeps what each file
// includes in a per-target cache file.
class plDependsC : public plDepends
{
public:
  // A checker only: no expressions, no cache file.
  plDependsC();
  // The lists the check kept (SetPrevious) are written again without a
  // scan, each with its line of oldMakeDepends (may be null: the text
  // depend.make held when they were recorded).
  plDependsC(plLocalGenerator* lg, const char* targetDir, const char* lang,
             std::string const* oldMakeDepends = nullptr);
  // Writes the cache file.
  ~plDependsC() override;

protected:
  // False, after an error, without a source or object, or for a missing
  // include that the complain expression names.
  bool WriteDependencies(const char* src, const char* obj,
                         std::ostream& makeDepends,
                         std::ostream& internalDepends) override;

private:
  // One include line: the name as written, and for a quoted include the
  // path beside the including file.
  struct UnscannedEntry
  {
    std::string IncludeName;
    std::string QuotedPath;
  };
  // What one file includes, and what the file was when it was read: a
  // record of the cache file holds only while its file is the same.
  struct plIncludeLines
  {
    std::vector<UnscannedEntry> Entries;
    plsys::FileContents::Identity Identity;
    // The digest of the text read in the scan's own tick.
    std::string Digest;
    bool Used = false;
    // Read by this scanner, not taken from the cache file.
    bool ReadNow = false;
  };

  // The walk of the source's includes; false after an error.  fresh
  // reads every file again.
  bool Walk(const char* src, bool fresh, ScannedList& list);
  // Scans the text of one file into its record.
  void Scan(std::string_view text, std::string const& directory,
            plIncludeLines& record);
  // What the file includes: from this run, from the cache file (unless
  // fresh or changed) or read now; null when it cannot be read.
  plIncludeLines* IncludeLinesOf(std::string const& fullName, bool fresh);
  plIncludeLines* ReadIncludeLines(std::string const& fullName);
  // Reads the cache's text, none unless it is whole and of the settings
  // of now; a record is found, taken apart and its file's status compared
  // only when a scan reaches the file.
  void ReadCacheFile();
  // Where the lines of the file's record lie in CacheText, after its name.
  bool FindCacheRecord(std::string const& fullName,
                       std::pair<std::size_t, std::size_t>& range);
  void IndexCacheRecords();
  // The cache file's record of the file when its file is the one the
  // record was read from; null otherwise.
  plIncludeLines* CachedIncludeLines(std::string const& fullName);
  void WriteCacheFile() const;
  void WriteCacheRecords(std::ostream& cacheOut) const;
  void SetupTransforms();
  void ParseTransform(std::string const& xform);
  void TransformLine(std::string& line);
  // Queues the entry unless its name (with its quoted path) was met.
  void QueueOnce(UnscannedEntry const& entry);
  // False when nothing is found; then the path looked at beside the
  // includer, or the name when it was looked for along the include path,
  // goes to the list as not found.
  bool FindFullName(UnscannedEntry const& entry, bool isSource,
                    std::string& fullName, ScannedList& list);
  // The search alone: beside the includer, then along the include path.
  bool Locate(UnscannedEntry const& entry, bool isSource,
              std::string& fullName);
  // Whether the path names a file that is no directory; each answer is
  // kept for the whole scan.
  bool IsFile(std::string const& path);
  // The object's lines from its valid block of the last check.
  void WriteValidBlock(std::string const& obj,
                       plDependsInternal::Block const& block,
                       std::ostream& makeDepends,
                       std::ostream& internalDepends);

  plsys::RegularExpression IncludeRegexLine;
  plsys::RegularExpression IncludeRegexScan;
  plsys::RegularExpression IncludeRegexComplain;
  std::string IncludeRegexLineHeader;
  std::string IncludeRegexScanHeader;
  std::string IncludeRegexComplainHeader;
  std::string IncludeRegexTransformHeader;
  plsys::RegularExpression IncludeRegexTransform;
  std::map<std::string, std::string> TransformRules; // macro to replacement
  // Files found missing during this scan.
  std::set<std::string> MissingFiles;
  std::set<std::string> EncounteredNames;
  std::queue<UnscannedEntry> UnscannedQueue;
  std::map<std::string, std::unique_ptr<plIncludeLines>> IncludeLinesCache;
  std::unique_ptr<char[]> CacheData;
  std::string_view CacheText;
  // The records of CacheText, once many are looked for: a file's name to
  // the range of its lines.
  std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>>
    CacheRecords;
  bool CacheIndexed = false;
  unsigned CacheLookups = 0;
  std::map<std::string, std::string> HeaderLocations;
  std::unique_ptr<plDependsMakeLines> OldLines; // of oldMakeDepends
  std::string IncludeCacheFile; // empty for a checker
};

#endif
