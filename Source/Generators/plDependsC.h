#ifndef plDependsC_h
#define plDependsC_h

#include "Generators/plDepends.h"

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
  // Writes the cache file, dated as the scan (SetScanTime): a file
  // written after the scan began is read again by the next.
  ~plDependsC() override;

protected:
  // False, after an error, without a source or object, or for a missing
  // include that the complain expression names.
  bool WriteDependencies(const char* src, const char* obj,
                         std::ostream& makeDepends,
                         std::ostream& internalDepends) override;

private:
  // One include line: the name, and for a quoted include the path beside
  // the including file.
  struct UnscannedEntry
  {
    std::string IncludeName;
    std::string QuotedPath;
  };
  // What one file includes.
  struct plIncludeLines
  {
    std::vector<UnscannedEntry> Entries;
    bool Used = false;
  };

  void Scan(std::istream& is, const char* directory,
            std::string const& fullName);
  // Reads the cache's text; a record is found, taken apart and its file's
  // time compared only when a scan reaches the file.
  void ReadCacheFile();
  // Where the include lines of the file's record lie in CacheText.
  bool FindCacheRecord(std::string const& fullName,
                       std::pair<std::size_t, std::size_t>& range);
  void IndexCacheRecords();
  // What the file includes, from this run or from the cache; null when
  // neither knows, or the file changed since the cache was written.
  plIncludeLines* CachedIncludeLines(std::string const& fullName);
  void WriteCacheFile() const;
  void WriteCacheRecords(std::ostream& cacheOut) const;
  void SetupTransforms();
  void ParseTransform(std::string const& xform);
  void TransformLine(std::string& line);
  // Queues the entry unless its name (with its quoted path) was met.
  void QueueOnce(UnscannedEntry const& entry);
  // False when nothing is found; the places looked at that a file there
  // would have answered go to absent (nothing for an include in angle
  // brackets: a header of the system not found here costs nothing).
  bool FindFullName(UnscannedEntry const& entry, bool isSource,
                    std::string& fullName, std::set<std::string>& absent);
  // Whether the path names a file that is no directory; each answer is
  // kept for the whole scan.
  bool IsFile(std::string const& path);
  // The object's lines from its valid block of the last check.
  void WriteValidBlock(std::string const& obj,
                       plDependsInternal::Block const& block,
                       std::ostream& makeDepends,
                       std::ostream& internalDepends);
  void WriteObjectDependencies(std::string const& obj,
                               std::set<std::string> const& deps,
                               std::set<std::string> const& absent,
                               std::ostream& makeDepends,
                               std::ostream& internalDepends);
  // The object's line of depend.make: the object and its dependees.
  template <typename Names>
  void WriteRuleLine(std::string const& obj, Names const& deps,
                     std::ostream& makeDepends);
  // The object's line of the old depend.make, by its rule name; false
  // when there is none or more than one.
  bool FindOldRuleLine(std::string const& target, std::string& line) const;
  void ReadOldRuleLines();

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
  std::string CacheText;
  // The records of CacheText, once many are looked for: a file's name to
  // the range of its include lines.
  std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>>
    CacheRecords;
  bool CacheIndexed = false;
  unsigned CacheLookups = 0;
  std::unique_ptr<plFileTimeComparison> CacheComparer;
  std::map<std::string, std::string> HeaderLocations;
  // A header's name in depend.make, by its full path: most headers are
  // named for many objects.
  std::unordered_map<std::string, std::string> DependRuleNames;
  std::string const* OldMakeDepends; // not owned; may be null
  // Where each target's line starts in OldMakeDepends and how long it is;
  // npos as the length for a target of several lines.
  std::unordered_map<std::string, std::pair<std::size_t, std::size_t>>
    OldRuleLines;
  std::string IncludeCacheFile; // empty for a checker
};

#endif
