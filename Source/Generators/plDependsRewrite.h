#ifndef plDependsRewrite_h
#define plDependsRewrite_h

#include "Generators/plDepends.h"
#include "Generators/plDependsInternal.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class plDependsC;
class plDependsMakeLines;
class plDependsTarget;
class plFileTimeComparison;
class plLocalGenerator;

// The dependency files of a target after a check that found some objects'
// lists out of date while its information files stayed as they were:
// every other object keeps its block of depend.internal and its line of
// depend.make as they stand, and only the stale objects are scanned again.
class plDependsRewrite
{
public:
  // The local generator holds the target's information; none is owned.
  // The lists scanned are dated scanTime; the files changed are read
  // again whatever the include cache says (not owned).
  plDependsRewrite(plLocalGenerator* lg, std::string const& targetDir,
                   plFileTimeComparison* ftc, long long scanTime,
                   std::set<std::string> const* changed);
  ~plDependsRewrite();
  plDependsRewrite(plDependsRewrite const&) = delete;
  plDependsRewrite& operator=(plDependsRewrite const&) = delete;

  // A file's text in pieces, in order; they view the old texts and this
  // object's own, and are valid while both live.
  typedef std::vector<std::string_view> Text;

  // The new texts of depend.make and depend.internal from the blocks the
  // check read (their pairs in order, inOrder of AllHaveBlocks), judged by
  // verdicts, and the old depend.make.  False, before anything is
  // scanned, for files or languages of a form it does not take apart: the
  // files are then written whole.
  bool Rewrite(plDependsInternal const& previous,
               std::vector<plDepends::Verdict> const& verdicts,
               std::string const& oldMake, plDependsTarget& target,
               Text& makeDepends, Text& internalDepends);
  // The objects the new lists show out of date, for the step to remove.
  std::vector<plDepends::OutdatedObject> GetOutdatedObjects() const;

private:
  // Where a target's line starts in the old depend.make and where it ends.
  struct Line
  {
    std::size_t Begin = std::string::npos;
    std::size_t End = std::string::npos;
  };
  // An object to scan again: its block, its pair, its old line.
  struct Stale
  {
    std::size_t Block = 0;
    std::string Object;
    std::string Language;
    std::string Source;
    Line OldLine;
    std::string NewLine;
    std::string NewBlock;
  };

  // The steps of Rewrite, in order.
  bool TakesApart(plDependsInternal const& previous,
                  std::vector<plDepends::Verdict> const& verdicts,
                  std::string const& oldMake);
  bool FindStale(plDependsInternal const& previous,
                 std::vector<plDepends::Verdict> const& verdicts,
                 plDependsTarget& target);
  void ScanStale();
  void JoinInternal(plDependsInternal const& previous, Text& internalDepends);
  void JoinMake(std::string const& oldMake, Text& makeDepends);
  void UpdateHeaderRules(plDependsInternal const& previous,
                         std::vector<plDepends::Verdict> const& verdicts,
                         std::string const& oldMake, plDependsTarget& target);

  // Every language is one of the include scanner.
  bool ReadLanguages();
  // The object's one line; false without one, or with several.
  bool FindLine(std::string const& object, Line& line) const;
  // The object's new line (empty when it names nothing, or when the scan
  // failed and reported itself) and its new block of depend.internal.
  void Scan(Stale& stale);
  plDependsC* ScannerOf(std::string const& lang);

  plLocalGenerator* LocalGenerator;
  std::string TargetDirectory;
  plFileTimeComparison* FileTimeComparer;
  long long ScanTime;
  std::set<std::string> const* Changed;
  plDependsTarget* Target = nullptr; // not owned
  // The blocks the check read (not owned).
  plDependsInternal const* Previous = nullptr;
  std::unique_ptr<plDependsMakeLines> OldLines;
  std::vector<std::string> Languages;
  // The objects scanned again, in the order of their blocks.
  std::vector<Stale> Todo;
  // Where the header rules begin in the old depend.make, and their new
  // text.
  std::size_t RulesBegin = std::string::npos;
  std::string Rules;
  plDependsInternal Scanned;
  // The scanners made so far, by language; each writes its include cache
  // when destroyed.
  std::map<std::string, std::unique_ptr<plDependsC>> Scanners;
};

#endif
